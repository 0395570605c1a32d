#pragma once
// One JVM for the whole test program (a process can start only one), with the stand-ins of
// the two activities on its class path. Small helpers to drive the stand-ins.
#include <jni.h>

#include <string>

namespace javavm {

// The VM, started before the first test; null if it could not start.
JavaVM* vm();
// The main thread's environment.
JNIEnv* env();

// Static calls on a stand-in class ("jp/co/...").
void callVoid(const char* cls, const char* method);
void callVoid(const char* cls, const char* method, const std::string& argument);
void callVoid(const char* cls, const char* method, int argument);
void callVoid(const char* cls, const char* method, const std::string& argument, int code);
int callInt(const char* cls, const char* method);
std::string callString(const char* cls, const char* method);

}  // namespace javavm
