#include "HostBridge.h"

#include <atomic>

#include "DesktopHost.h"

namespace {
// Read by the relay's and the host's callbacks, which may arrive on any thread.
std::atomic<HostBridge*> installed{nullptr};
}  // namespace

void HostBridge::install(HostBridge* bridge) { installed.store(bridge); }

HostBridge& HostBridge::current() {
    HostBridge* bridge = installed.load();
    return bridge ? *bridge : *DesktopHost::getInstance();
}
