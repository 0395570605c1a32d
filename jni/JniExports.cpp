// The native methods the two Java activities call. They may call from any of their threads;
// the game's state belongs to the main one, so each hands its work to it.
#include <jni.h>

#include "ActivityNames.h"
#include "Kivmanager.h"
#include "NativeCodeLauncher.h"
#include "engine/Director.h"

namespace {
void onMainThread(void (*work)()) {
    engine::Director::getInstance()->getScheduler().performFunctionInMainThread([work] { work(); });
}
}  // namespace

extern "C" JNIEXPORT void JNICALL BEEFBOWL_HOST_ACTIVITY_NATIVE(callbackShare)(JNIEnv*, jclass) {
    onMainThread(&NativeCodeLauncher::shareDialogClosed);
}

extern "C" JNIEXPORT void JNICALL BEEFBOWL_HOST_ACTIVITY_NATIVE(didCompleteShowMovie)(JNIEnv*, jclass) {
    onMainThread(&NativeCodeLauncher::movieWatched);
}

// The relay's code; KivCallC passes it to the main thread itself.
extern "C" JNIEXPORT void JNICALL Java_jp_co_tamio_pelkor_VantoMainActivity_KivCallC(JNIEnv*, jclass, jint code) {
    KivCallC(static_cast<int>(code));
}
