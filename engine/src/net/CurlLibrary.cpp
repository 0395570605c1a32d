#include "CurlLibrary.h"

#include <optional>

#include "engine/SharedLibrary.h"

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__)
// No libcurl in a browser (and no thread to run it on): the HTTP client answers each request
// that it is unavailable.
bool fill(CurlLibrary&, std::string& error) {
    error = "the web version has no HTTP client";
    return false;
}
#else
bool fill(CurlLibrary& c, std::string& error) {
    // The name the runtime package installs (the development link is not there for players).
    std::optional<SharedLibrary> so = SharedLibrary::open("libcurl.so.4", error);
    if (!so) return false;
    decltype(&curl_global_init) globalInit = nullptr;
    bool ok = so->find("curl_global_init", globalInit, error);
    ok &= so->find("curl_easy_init", c.easyInit, error);
    ok &= so->find("curl_easy_cleanup", c.easyCleanup, error);
    ok &= so->find("curl_easy_setopt", c.easySetopt, error);
    ok &= so->find("curl_easy_getinfo", c.easyGetinfo, error);
    ok &= so->find("curl_easy_strerror", c.easyStrerror, error);
    ok &= so->find("curl_slist_append", c.slistAppend, error);
    ok &= so->find("curl_slist_free_all", c.slistFreeAll, error);
    ok &= so->find("curl_multi_init", c.multiInit, error);
    ok &= so->find("curl_multi_cleanup", c.multiCleanup, error);
    ok &= so->find("curl_multi_setopt", c.multiSetopt, error);
    ok &= so->find("curl_multi_add_handle", c.multiAddHandle, error);
    ok &= so->find("curl_multi_remove_handle", c.multiRemoveHandle, error);
    ok &= so->find("curl_multi_perform", c.multiPerform, error);
    ok &= so->find("curl_multi_info_read", c.multiInfoRead, error);
    ok &= so->find("curl_multi_poll", c.multiPoll, error);
    ok &= so->find("curl_multi_wakeup", c.multiWakeup, error);
    if (!ok) return false;
    // Never cleaned up, for the same reason the library stays loaded.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "libcurl failed to initialise";
        return false;
    }
    return true;
}
#endif
}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) { return SharedLibrary::tableOnce(&fill, error); }

}  // namespace engine
