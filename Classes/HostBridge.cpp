#include "HostBridge.h"

#include "DesktopHost.h"
#include "JniHost.h"

HostBridge& HostBridge::current() {
    JniHost* jni = JniHost::getInstance();
    if (jni->isAttached()) return *jni;
    return *DesktopHost::getInstance();
}
