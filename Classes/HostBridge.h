#pragma once
// What the game asks of the app it runs in: analytics, interstitials, installed-app
// queries, relay commands (reward videos) and the ad networks' modules. The running host
// installs its bridge: on a phone the Android entry installs the Java activities' (JniHost,
// jni/); on the desktop and headless `main` installs the game's stand-in for them (DesktopHost).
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

    // The bridge the host installed; while none is, one that does nothing and finds no app.
    static HostBridge& current();
    // Called by the host before launch (tests: before they need it); null uninstalls. The
    // bridge must outlive its installation.
    static void install(HostBridge* bridge);
};
