#pragma once
// What the game asks of the app it runs in: analytics, interstitials, installed-app
// queries, relay commands (reward videos) and the ad networks' modules. On a phone the
// Java activities answer (JniHost); on the desktop the game stands in for them
// (DesktopHost).
#include <string>

class IconAdModule;
class InlineAdModule;

class HostBridge {
public:
    virtual ~HostBridge() = default;

    virtual void sendView(const std::string& name) = 0;
    virtual void showInterstitial() = 0;
    virtual bool isInstalled(const std::string& package) = 0;
    // A command for the publisher's relay ("start", "coinmovie", "girlmovie").
    virtual void sendRelayCommand(const std::string& command) = 0;
    virtual IconAdModule& iconAdModule() = 0;
    virtual InlineAdModule& inlineAdModule() = 0;

    // The Java host while a JavaVM is attached, otherwise the desktop host.
    static HostBridge& current();
};
