#include "HostBridge.h"

#include <atomic>

#include "AdModules.h"
#include "engine/Log.h"

namespace {

// Read by the relay's and the host's callbacks, which may arrive on any thread.
std::atomic<HostBridge*> installed{nullptr};

// While nobody has installed a bridge: no app around the game, nothing to show, nothing
// installed; a relay command says in the log that it went nowhere.
class NoHost : public HostBridge, public IconAdModule, public InlineAdModule {
public:
    void sendView(const std::string&) override {}
    void showInterstitial() override {}
    bool isInstalled(const std::string&) override { return false; }
    void sendRelayCommand(const std::string& command) override {
        engine::logWarning("no host bridge installed: relay command \"%s\" dropped", command.c_str());
    }
    IconAdModule& iconAdModule() override { return *this; }
    InlineAdModule& inlineAdModule() override { return *this; }
    void showIconView() override {}
    void setAdViewVisible(int, bool) override {}
};

}  // namespace

void HostBridge::install(HostBridge* bridge) { installed.store(bridge); }

HostBridge& HostBridge::current() {
    static NoHost none;
    HostBridge* bridge = installed.load();
    return bridge ? *bridge : none;
}
