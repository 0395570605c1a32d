#include "CurlLibrary.h"

#include <optional>

#include "engine/SharedLibrary.h"

namespace engine {

namespace {
struct Loaded {
    CurlLibrary library;
    std::string error;
    bool ok = false;
};

Loaded load() {
    Loaded l;
    // The name the runtime package installs (the development link is not there for players).
    std::optional<SharedLibrary> so = SharedLibrary::open("libcurl.so.4", l.error);
    if (!so) return l;
    CurlLibrary& c = l.library;
    decltype(&curl_global_init) globalInit = nullptr;
    bool ok = so->find("curl_global_init", globalInit, l.error);
    ok &= so->find("curl_easy_init", c.easyInit, l.error);
    ok &= so->find("curl_easy_cleanup", c.easyCleanup, l.error);
    ok &= so->find("curl_easy_setopt", c.easySetopt, l.error);
    ok &= so->find("curl_easy_getinfo", c.easyGetinfo, l.error);
    ok &= so->find("curl_easy_strerror", c.easyStrerror, l.error);
    ok &= so->find("curl_slist_append", c.slistAppend, l.error);
    ok &= so->find("curl_slist_free_all", c.slistFreeAll, l.error);
    ok &= so->find("curl_multi_init", c.multiInit, l.error);
    ok &= so->find("curl_multi_cleanup", c.multiCleanup, l.error);
    ok &= so->find("curl_multi_setopt", c.multiSetopt, l.error);
    ok &= so->find("curl_multi_add_handle", c.multiAddHandle, l.error);
    ok &= so->find("curl_multi_remove_handle", c.multiRemoveHandle, l.error);
    ok &= so->find("curl_multi_perform", c.multiPerform, l.error);
    ok &= so->find("curl_multi_info_read", c.multiInfoRead, l.error);
    ok &= so->find("curl_multi_poll", c.multiPoll, l.error);
    ok &= so->find("curl_multi_wakeup", c.multiWakeup, l.error);
    if (!ok) return l;
    // Never cleaned up, for the same reason the library stays loaded.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = "libcurl failed to initialise";
        return l;
    }
    l.ok = true;
    return l;
}
}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) {
    static const Loaded loaded = load();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
