/*
 * Passes each request on to the current host's bridge or its ad modules, and applies the host's
 * callbacks to the game's data. It keeps no state of its own.
 */
#include "NativeCodeLauncher.h"

#include "AdModules.h"
#include "DataManager.h"
#include "HostBridge.h"
#include "engine/Log.h"

void NativeCodeLauncher::sendView(const std::string& name) { HostBridge::current().sendView(name); }

void NativeCodeLauncher::showAdmobInterstitial() {
    // A closed gate ends the call before anything is logged or sent.
    if (!DataManager::getInstance()->getAdmobFlg()) return;
    engine::log("showAdmobInterstitial");
    HostBridge::current().showInterstitial();
}

bool NativeCodeLauncher::isInstalled(const std::string& package) {
    bool installed = HostBridge::current().isInstalled(package);
    engine::log(installed ? "%s is installed" : "%s is not installed", package.c_str());
    return installed;
}

// Always empty; the host is not asked.
std::string NativeCodeLauncher::getVersionNo() { return {}; }

void NativeCodeLauncher::showGameIcon() {
    engine::log("showGameIcon");
    HostBridge::current().iconAdModule().showIconView();
}

void NativeCodeLauncher::hideSubHeaderAd() {
    HostBridge::current().inlineAdModule().setAdViewVisible(kSubHeaderAdHandle, false);
}

void NativeCodeLauncher::shareDialogClosed() { engine::log("callbackShare"); }

void NativeCodeLauncher::movieWatched() {
    auto* data = DataManager::getInstance();
    // The bonus is saved straight away, so it is not lost if the app ends soon after the video.
    data->receivedMovieBonus();
    data->save();
}
