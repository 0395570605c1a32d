#pragma once
// Static calls into the host activity (analytics, interstitials, installed-app queries) and
// the ad networks' modules, and the work of the host activity's two callbacks (exported in
// jni/).
#include <string>

class NativeCodeLauncher {
public:
    // The sub-header inline ad's handle; nothing registers that ad, so it stays 0.
    static constexpr int kSubHeaderAdHandle = 0;

    static void sendView(const std::string& name);
    // Shown at most once a minute and only after the tutorial (the data manager's gate).
    static void showAdmobInterstitial();
    static bool isInstalled(const std::string& package);
    static std::string getVersionNo();
    static void showGameIcon();
    static void hideSubHeaderAd();

    // The callbacks' work; runs on the main thread.
    static void shareDialogClosed();
    static void movieWatched();
};
