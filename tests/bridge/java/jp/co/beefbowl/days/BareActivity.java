package jp.co.beefbowl.days;

/** A host without the game's methods; its isInstalled has the wrong signature. */
public final class BareActivity {
    private static int asked;

    private BareActivity() {}

    public static synchronized int isInstalled(String packageName) {
        ++asked;
        return 1;
    }

    public static synchronized int timesAsked() {
        return asked;
    }
}
