/*
 * Answers the game's host calls with log lines, except for two relay commands that put a
 * RewardVideoOverlay on the running scene. sendRelayCommand() turns the command into a code,
 * playRewardVideo() stores that code in the overlay's callback, and KivCallC() passes it back into
 * the game.
 */
#include "DesktopHost.h"

#include "Kivmanager.h"
#include "RewardVideoOverlay.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {
// The relay's codes for the two videos.
constexpr int kDailyPropWatched = 1;
constexpr int kGirlMovieWatched = 2;
}  // namespace

DesktopHost* DesktopHost::getInstance() {
    static DesktopHost instance;
    return &instance;
}

void DesktopHost::sendView(const std::string& name) { engine::log("analytics: view %s", name.c_str()); }

void DesktopHost::showInterstitial() { engine::log("interstitial ad (none on the desktop)"); }

bool DesktopHost::isInstalled(const std::string&) { return false; }

void DesktopHost::sendRelayCommand(const std::string& command) {
    if (command == "coinmovie") {
        playRewardVideo(kDailyPropWatched);
    } else if (command == "girlmovie") {
        playRewardVideo(kGirlMovieWatched);
    } else {
        engine::log("relay: %s", command.c_str());
    }
}

void DesktopHost::showIconView() { engine::log("icon ads: show icon view (none on the desktop)"); }

void DesktopHost::setAdViewVisible(int handle, bool visible) {
    engine::log("inline ads: view %d %s (none on the desktop)", handle, visible ? "shown" : "hidden");
}

void DesktopHost::playRewardVideo(int code) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::log("relay: no scene to play the reward video on");
        return;
    }
    // The node's name serves as the lock: while an overlay is in the scene, a further request is
    // dropped and its code is not answered.
    if (scene->getChildByName(kOverlayName)) {
        engine::log("relay: a reward video is already playing");
        return;
    }
    // The code is captured by value because the callback runs after this method has returned.
    auto overlay = RewardVideoOverlay::create(kVideoSeconds, [code] { KivCallC(code); });
    if (!overlay) return;
    scene->addChild(overlay, kOverlayZOrder, kOverlayName);
}
