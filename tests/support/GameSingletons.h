#pragma once
// The one place that knows every singleton of the game and puts each back to its state
// before first use, so no test sees what another left behind. Every fixture of a test
// program that reaches the game calls it in SetUp and TearDown (and wherever a test plays a
// new start of the process). The engine's Director is reset by the fixtures themselves.
//
// DataManager, AudioManager and ZorbAdManager (house ads) are dropped and built afresh on
// next use; Kivmanager (the relay) goes back to its defaults and leaves the glue; JniHost
// (where linked) detaches from any JavaVM and forgets its ad modules; no bridge stays
// installed (HostBridge::current() does nothing until a test or host installs one).
// DesktopHost keeps no state of its own (its stand-in video lives in the running scene).
#include "AudioManager.h"
#include "DataManager.h"
#include "HostBridge.h"
#include "Kivmanager.h"
#include "ZorbAdManager.h"
// The Java host is linked only into the programs that test it (jni/).
#if __has_include("JniHost.h")
#include "JniHost.h"
#define BEEFBOWL_TESTS_HAVE_JNI_HOST 1
#endif

inline void resetGameSingletons() {
    DataManager::destroyInstance();
    AudioManager::destroyInstance();
    Kivmanager::resetInstance();
    ZorbAdManager::destroyInstance();
#ifdef BEEFBOWL_TESTS_HAVE_JNI_HOST
    JniHost::resetInstance();
#endif
    HostBridge::install(nullptr);
}
