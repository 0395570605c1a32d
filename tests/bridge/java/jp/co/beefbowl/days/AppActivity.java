package jp.co.beefbowl.days;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/** Stand-in of the host activity: records what the game asks of it and calls back on request. */
public final class AppActivity {
    static {
        System.loadLibrary("beefbowl_native");
    }

    private static final List<String> calls = new ArrayList<>();
    private static final Set<String> installed = new HashSet<>();

    private AppActivity() {}

    public static synchronized void sendView(String name) {
        calls.add("sendView " + name);
    }

    public static synchronized void showAdmobInterstitial() {
        calls.add("showAdmobInterstitial");
    }

    public static synchronized boolean isInstalled(String packageName) {
        calls.add("isInstalled " + packageName);
        return installed.contains(packageName);
    }

    public static native void callbackShare();

    public static native void didCompleteShowMovie();

    // --- test controls ---

    public static synchronized void install(String packageName) {
        installed.add(packageName);
    }

    /** The calls so far, one a line, and forgets them. */
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        installed.clear();
        return all;
    }

    /** A movie reported from a thread of the host's own, as a phone's UI thread would. */
    public static void didCompleteShowMovieOnOwnThread() throws InterruptedException {
        Thread t = new Thread(AppActivity::didCompleteShowMovie, "host-ui");
        t.start();
        t.join();
    }

    public static void callbackShareOnOwnThread() throws InterruptedException {
        Thread t = new Thread(AppActivity::callbackShare, "host-ui");
        t.start();
        t.join();
    }
}
