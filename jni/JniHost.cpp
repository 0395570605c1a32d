/*
 * Reaches static methods of two Java classes from whichever native thread asks. attach() stores
 * the VM and pins both classes, so it has to run before the Java calls can do anything. Each of
 * those calls then takes the thread's environment, looks the method up, converts its text, makes
 * the call and clears what was thrown, because few JNI functions may be used while an exception is
 * pending. The ad view calls never touch the VM: they go to the modules given to setAdModules() or
 * end as a log line.
 */
#include "JniHost.h"

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace {
constexpr jint kJniVersion = JNI_VERSION_1_6;

// Threads the bridge attached itself are detached again when they end.
struct AttachedThread {
    // Stays null until an attach has succeeded, so a thread that failed to attach is not detached.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

JNIEnv* attachCurrentThread(JavaVM* vm) {
    JNIEnv* env = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, hence the
    // two spellings.
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    // Built when a thread first gets here and destroyed when that thread ends. Threads Java
    // started get JNI_OK from GetEnv and never come this way, so they are not detached under
    // Java's feet.
    thread_local AttachedThread attached;
    attached.vm = vm;
    return env;
}

// The VM's string conversion aborts on NUL and on bytes that are not UTF-8, so such
// text never gets that far.
jstring newHostString(JNIEnv* env, const std::string& text) {
    if (!engine::isHostSafeText(text)) {
        engine::log("host bridge: text that is not clean UTF-8 is not passed on");
        return nullptr;
    }
    // Null here comes with a pending Java exception; clearing it leaves callers a plain null to
    // test.
    jstring string = env->NewStringUTF(text.c_str());
    if (!string) env->ExceptionClear();
    return string;
}
}  // namespace

JniHost* JniHost::getInstance() {
    static JniHost instance;
    return &instance;
}

void JniHost::resetInstance() {
    JniHost* host = getInstance();
    // detach() leaves the ad modules alone, so they are reset separately.
    host->detach();
    host->setAdModules(nullptr, nullptr);
}

void JniHost::attach(JavaVM* vm, const char* hostClass, const char* relayClass) {
    // Releases the previous VM's references while vm_ still points to it. A null vm therefore
    // amounts to a plain detach.
    detach();
    if (!vm) return;
    // environment() reads vm_, so it is set first and taken back on failure, which keeps
    // isAttached() truthful.
    vm_ = vm;
    JNIEnv* env = environment();
    if (!env) {
        engine::log("host bridge: cannot reach the Java VM");
        vm_ = nullptr;
        return;
    }
    hostClass_ = pinClass(env, hostClass);
    relayClass_ = pinClass(env, relayClass);
}

void JniHost::detach() {
    if (!vm_) return;
    if (JNIEnv* env = environment()) {
        if (hostClass_) env->DeleteGlobalRef(hostClass_);
        if (relayClass_) env->DeleteGlobalRef(relayClass_);
    }
    hostClass_ = relayClass_ = nullptr;
    vm_ = nullptr;
}

JNIEnv* JniHost::environment() {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) return env;
    if (state == JNI_EDETACHED) return attachCurrentThread(vm_);
    return nullptr;
}

jclass JniHost::pinClass(JNIEnv* env, const char* name) {
    // FindClass gives a local reference, good only on this thread and for a limited time; the
    // global one can be kept in a member and used from other threads.
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        engine::log("host bridge: class %s not found", name);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

jmethodID JniHost::findStatic(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    if (!cls) return nullptr;
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (!method) {
        env->ExceptionClear();
        engine::log("host bridge: method %s%s not found", name, signature);
    }
    return method;
}

bool JniHost::clearThrown(JNIEnv* env, const char* method) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::log("host bridge: %s threw", method);
    return true;
}

bool JniHost::callWithString(jclass cls, const char* name, const std::string& argument) {
    JNIEnv* env = environment();
    if (!env) return false;
    jmethodID method = findStatic(env, cls, name, "(Ljava/lang/String;)V");
    if (!method) return false;
    jstring text = newHostString(env, argument);
    if (!text) return false;
    // True means the call was made, even if the Java method threw. The string is deleted by hand
    // because an attached native thread has no Java frame whose return would free it.
    env->CallStaticVoidMethod(cls, method, text);
    clearThrown(env, name);
    env->DeleteLocalRef(text);
    return true;
}

void JniHost::sendView(const std::string& name) {
    callWithString(hostClass_, activity_names::kSendViewMethod, name);
}

void JniHost::showInterstitial() {
    JNIEnv* env = environment();
    if (!env) return;
    jmethodID method = findStatic(env, hostClass_, "showAdmobInterstitial", "()V");
    if (!method) return;
    env->CallStaticVoidMethod(hostClass_, method);
    clearThrown(env, "showAdmobInterstitial");
}

bool JniHost::isInstalled(const std::string& package) {
    JNIEnv* env = environment();
    if (!env) return false;
    jmethodID method = findStatic(env, hostClass_, "isInstalled", "(Ljava/lang/String;)Z");
    if (!method) return false;
    jstring text = newHostString(env, package);
    if (!text) return false;
    jboolean answer = env->CallStaticBooleanMethod(hostClass_, method, text);
    // After a throw the returned value means nothing, so it counts as not installed.
    bool threw = clearThrown(env, "isInstalled");
    env->DeleteLocalRef(text);
    return !threw && answer == JNI_TRUE;
}

void JniHost::sendRelayCommand(const std::string& command) { callWithString(relayClass_, "KivCallJava", command); }

void JniHost::setAdModules(IconAdModule* icon, InlineAdModule* inlineAds) {
    iconModule_ = icon;
    inlineModule_ = inlineAds;
}

void JniHost::showIconView() {
    if (iconModule_) iconModule_->showIconView();
    else engine::log("icon ads: no module linked");
}

void JniHost::setAdViewVisible(int handle, bool visible) {
    if (inlineModule_) inlineModule_->setAdViewVisible(handle, visible);
    else engine::log("inline ads: no module linked (view %d %s)", handle, visible ? "shown" : "hidden");
}
