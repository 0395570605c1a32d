package jp.co.tamio.pelkor;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** Stand-in of the publisher's relay activity: records commands and answers as told. */
public final class VantoMainActivity {
    static {
        System.loadLibrary("beefbowl_native");
    }

    private static final List<String> commands = new ArrayList<>();
    private static final Map<String, Integer> answers = new HashMap<>();

    private VantoMainActivity() {}

    public static void KivCallJava(String command) {
        Integer answer;
        synchronized (VantoMainActivity.class) {
            commands.add(command);
            answer = answers.get(command);
        }
        // A video watched at once, answered on the caller's thread.
        if (answer != null) KivCallC(answer);
    }

    public static native void KivCallC(int code);

    // --- test controls ---

    public static synchronized void answer(String command, int code) {
        answers.put(command, code);
    }

    /** The commands so far, one a line, and forgets them and the answers. */
    public static synchronized String takeCommands() {
        String all = String.join("\n", commands);
        commands.clear();
        answers.clear();
        return all;
    }

    /** A code sent from a thread of the relay's own, as its video player would. */
    public static void callBackOnOwnThread(int code) throws InterruptedException {
        Thread t = new Thread(() -> KivCallC(code), "relay-player");
        t.start();
        t.join();
    }
}
