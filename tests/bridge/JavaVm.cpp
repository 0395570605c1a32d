/*
 * Starts a single JVM before the first test and calls static Java methods in it by class name,
 * method name and signature. Each public call goes through withMethod, which looks up the class
 * and the method, runs the call and then checks for a Java exception. A failed lookup or a thrown
 * exception becomes a test failure and is cleared, so the next JNI call starts without one
 * pending. The stored JNIEnv belongs to the thread that created the VM, so the helpers may be used
 * on that thread only.
 */
#include "JavaVm.h"

#include <gtest/gtest.h>

// The JVM takes SEGV for its own use (safepoints, null checks): the sanitizer must let it.
// Its heap lives for the process, so leak reports would be its own.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"; }

namespace {

class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Needs a name of its own: the first option points into this string, which must live until
        // the VM has been created.
        std::string classPath = std::string("-Djava.class.path=") + BEEFBOWL_BRIDGE_CLASSES;
        // -Xcheck:jni makes the VM check the arguments of JNI calls, and -Xint keeps it to
        // interpreting bytecode.
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xint"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the VM does not know fails the start instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        void* environment = nullptr;
        // On failure this leaves SetUp with env_ still null, which withMethod reports.
        ASSERT_EQ(JNI_CreateJavaVM(&vm_, &environment, &args), JNI_OK);
        env_ = static_cast<JNIEnv*>(environment);
    }
    // The VM is left running: destroying it waits on its own threads and buys nothing.

    static JavaVM* vm_;
    static JNIEnv* env_;
};

JavaVM* JavaVmEnvironment::vm_ = nullptr;
JNIEnv* JavaVmEnvironment::env_ = nullptr;

// Runs during static initialisation, so gtest knows the environment before it starts any test.
// gtest takes ownership, hence no delete.
[[maybe_unused]] auto* const registered = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

// Called with no Java method on the stack, FindClass uses the system class loader and so sees the
// class path given above. The result is a local reference for the caller to free, or null once the
// failure is recorded.
jclass findClass(const char* cls) {
    JNIEnv* e = javavm::env();
    jclass c = e->FindClass(cls);
    if (!c) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "no class " << cls;
    }
    return c;
}

// The signature must match exactly, return type included: "(Ljava/lang/String;I)V" takes a string
// and an int and returns nothing.
jmethodID findMethod(jclass c, const char* method, const char* signature) {
    JNIEnv* e = javavm::env();
    jmethodID m = e->GetStaticMethodID(c, method, signature);
    if (!m) {
        e->ExceptionClear();
        ADD_FAILURE() << "no method " << method << signature;
    }
    return m;
}

void checkNoException(const char* method) {
    JNIEnv* e = javavm::env();
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << method << " threw";
    }
}

template <class Call>
void withMethod(const char* cls, const char* method, const char* signature, Call call) {
    JNIEnv* e = javavm::env();
    if (!e) {
        ADD_FAILURE() << "no Java VM";
        return;
    }
    jclass c = findClass(cls);
    if (!c) return;
    if (jmethodID m = findMethod(c, method, signature)) {
        call(e, c, m);
        checkNoException(method);
    }
    // This thread never returns into Java, which would free local references by itself, so they
    // would pile up from call to call.
    e->DeleteLocalRef(c);
}

}  // namespace

namespace javavm {

JavaVM* vm() { return JavaVmEnvironment::vm_; }
JNIEnv* env() { return JavaVmEnvironment::env_; }

void callVoid(const char* cls, const char* method) {
    withMethod(cls, method, "()V", [](JNIEnv* e, jclass c, jmethodID m) { e->CallStaticVoidMethod(c, m); });
}

void callVoid(const char* cls, const char* method, const std::string& argument) {
    withMethod(cls, method, "(Ljava/lang/String;)V", [&](JNIEnv* e, jclass c, jmethodID m) {
        jstring s = e->NewStringUTF(argument.c_str());
        e->CallStaticVoidMethod(c, m, s);
        // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so it
        // may come before withMethod's check.
        e->DeleteLocalRef(s);
    });
}

void callVoid(const char* cls, const char* method, int argument) {
    withMethod(cls, method, "(I)V",
               [&](JNIEnv* e, jclass c, jmethodID m) { e->CallStaticVoidMethod(c, m, static_cast<jint>(argument)); });
}

void callVoid(const char* cls, const char* method, const std::string& argument, int code) {
    withMethod(cls, method, "(Ljava/lang/String;I)V", [&](JNIEnv* e, jclass c, jmethodID m) {
        jstring s = e->NewStringUTF(argument.c_str());
        e->CallStaticVoidMethod(c, m, s, static_cast<jint>(code));
        e->DeleteLocalRef(s);
    });
}

// Stays 0 if the class or method is missing, but the recorded failure still fails a test that
// expects 0.
int callInt(const char* cls, const char* method) {
    int result = 0;
    withMethod(cls, method, "()I",
               [&](JNIEnv* e, jclass c, jmethodID m) { result = e->CallStaticIntMethod(c, m); });
    return result;
}

std::string callString(const char* cls, const char* method) {
    std::string result;
    withMethod(cls, method, "()Ljava/lang/String;", [&](JNIEnv* e, jclass c, jmethodID m) {
        auto s = static_cast<jstring>(e->CallStaticObjectMethod(c, m));
        // Reading the string with an exception pending is not allowed. Returning leaves the
        // exception for withMethod to report; a plain null gives an empty string and no failure.
        if (e->ExceptionCheck() || !s) return;
        const char* chars = e->GetStringUTFChars(s, nullptr);
        // Copies the characters, because the buffer is gone after the release below.
        result = chars;
        e->ReleaseStringUTFChars(s, chars);
        e->DeleteLocalRef(s);
    });
    return result;
}

}  // namespace javavm

// The stand-ins load the native library under its Android name; here it is built into this
// program, and the VM finds the activities' native methods among its exported symbols.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_beefbowl_native(JavaVM*, void*) { return JNI_VERSION_1_8; }
