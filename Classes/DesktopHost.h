#pragma once
// The host on the desktop, where no Java activity exists: the relay's reward videos are a
// short in-game stand-in whose end answers like the relay would; ads are log lines and no
// other app is installed.
#include <string>

#include "AdModules.h"
#include "HostBridge.h"

class DesktopHost : public HostBridge, public IconAdModule, public InlineAdModule {
public:
    // Length of the stand-in reward video.
    static constexpr float kVideoSeconds = 5;
    // The stand-in's z-order and name in the running scene.
    static constexpr int kOverlayZOrder = 100000;
    static constexpr const char* kOverlayName = "rewardVideo";

    static DesktopHost* getInstance();

    void sendView(const std::string& name) override;
    void showInterstitial() override;
    bool isInstalled(const std::string& package) override;
    void sendRelayCommand(const std::string& command) override;

    IconAdModule& iconAdModule() override { return *this; }
    InlineAdModule& inlineAdModule() override { return *this; }
    void showIconView() override;
    void setAdViewVisible(int handle, bool visible) override;

private:
    DesktopHost() = default;
    // Plays the stand-in video; watched to its end, the relay answers `code`.
    void playRewardVideo(int code);
};
