#include "CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {
// The name the runtime package installs (the development link is not there for players).
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
    CurlLibrary library;
    std::string error;
    bool ok = false;
};

template <typename F>
bool find(void* handle, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && error.empty()) error = std::string(kSoname) + " has no " + name;
    return slot != nullptr;
}

Loaded load() {
    Loaded l;
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown reason");
        return l;
    }
    CurlLibrary& c = l.library;
    decltype(&curl_global_init) globalInit = nullptr;
    bool ok = find(handle, "curl_global_init", globalInit, l.error);
    ok &= find(handle, "curl_easy_init", c.easyInit, l.error);
    ok &= find(handle, "curl_easy_cleanup", c.easyCleanup, l.error);
    ok &= find(handle, "curl_easy_setopt", c.easySetopt, l.error);
    ok &= find(handle, "curl_easy_getinfo", c.easyGetinfo, l.error);
    ok &= find(handle, "curl_easy_strerror", c.easyStrerror, l.error);
    ok &= find(handle, "curl_slist_append", c.slistAppend, l.error);
    ok &= find(handle, "curl_slist_free_all", c.slistFreeAll, l.error);
    ok &= find(handle, "curl_multi_init", c.multiInit, l.error);
    ok &= find(handle, "curl_multi_cleanup", c.multiCleanup, l.error);
    ok &= find(handle, "curl_multi_setopt", c.multiSetopt, l.error);
    ok &= find(handle, "curl_multi_add_handle", c.multiAddHandle, l.error);
    ok &= find(handle, "curl_multi_remove_handle", c.multiRemoveHandle, l.error);
    ok &= find(handle, "curl_multi_perform", c.multiPerform, l.error);
    ok &= find(handle, "curl_multi_info_read", c.multiInfoRead, l.error);
    ok &= find(handle, "curl_multi_poll", c.multiPoll, l.error);
    ok &= find(handle, "curl_multi_wakeup", c.multiWakeup, l.error);
    if (!ok) return l;
    // Never cleaned up, for the same reason the library stays loaded.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = std::string(kSoname) + " failed to initialise";
        return l;
    }
    l.ok = true;
    return l;
}
}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
