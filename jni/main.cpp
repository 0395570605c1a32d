// Native entry point of the Android app. Loading the library pins the host and relay
// activities and installs them as the game's host bridge; the platform's start hook then
// makes the application object, which it calls at launch and on every trip to the
// background and back.
#include <jni.h>

#include <memory>

#include "GameApplication.h"
#include "JniHost.h"
#include "engine/Director.h"
#include "sdl/SdlBackend.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // The class loader of this thread sees the app's activities; later threads' may not.
    JniHost* host = JniHost::getInstance();
    host->attach(vm);
    HostBridge::install(host);
    return JNI_VERSION_1_6;
}

// The application-creation hook: the platform owns the object for the whole process.
std::unique_ptr<engine::Application> createApplication() {
    engine::installSdlBackend(*engine::Director::getInstance());
    return std::make_unique<GameApplication>();
}
