#pragma once
// The host and relay activities reached through a JavaVM. Methods are looked up by name
// and signature on every call; a missing class or method makes the call do nothing and a
// query answer false.
#include <jni.h>

#include <string>

#include "ActivityNames.h"
#include "AdModules.h"
#include "HostBridge.h"

class JniHost : public HostBridge, public IconAdModule, public InlineAdModule {
public:
    static JniHost* getInstance();
    // Detached and without ad modules, as before first use (tests start afresh).
    static void resetInstance();

    // Pins the two activity classes. Call it on a thread whose class loader sees them (on
    // the phone, JNI_OnLoad). A class that cannot be found leaves its calls as no-ops.
    void attach(JavaVM* vm, const char* hostClass = activity_names::kHostActivity,
                const char* relayClass = activity_names::kRelayActivity);
    void detach();
    bool isAttached() const { return vm_ != nullptr; }
    JavaVM* getJavaVM() const { return vm_; }
    // The calling thread's environment, attaching the thread if it is not yet; null without a VM.
    JNIEnv* environment();

    void sendView(const std::string& name) override;
    void showInterstitial() override;
    bool isInstalled(const std::string& package) override;
    void sendRelayCommand(const std::string& command) override;

    // The ad networks' glue, when the app links it; until then their calls are logged.
    void setAdModules(IconAdModule* icon, InlineAdModule* inlineAds);
    IconAdModule& iconAdModule() override { return *this; }
    InlineAdModule& inlineAdModule() override { return *this; }
    void showIconView() override;
    void setAdViewVisible(int handle, bool visible) override;

private:
    JniHost() = default;
    jclass pinClass(JNIEnv* env, const char* name);
    // A static method of `cls`, or null (with the lookup's exception cleared).
    jmethodID findStatic(JNIEnv* env, jclass cls, const char* name, const char* signature);
    // Calls a static "(Ljava/lang/String;)V" method; false when it is missing.
    bool callWithString(jclass cls, const char* name, const std::string& argument);
    // Logs and clears what a Java method threw; true if it threw.
    static bool clearThrown(JNIEnv* env, const char* method);

    JavaVM* vm_ = nullptr;
    jclass hostClass_ = nullptr;   // global references
    jclass relayClass_ = nullptr;
    IconAdModule* iconModule_ = nullptr;
    InlineAdModule* inlineModule_ = nullptr;
};
