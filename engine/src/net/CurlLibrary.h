#pragma once
// libcurl, loaded the first time an HTTP client is made instead of with the program: its chain
// of some thirty libraries (TLS, Kerberos, LDAP and more) cost every start about 9 ms and 4 MB
// resident, though a run fetches something only when a house-ad server is set. Loaded once and
// never unloaded (a network thread left behind at exit may still be inside it).
#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_setopt) multiSetopt = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;

    // The loaded library, globally initialised; null, with why in `error`, when it cannot be
    // loaded. Safe on any thread.
    static const CurlLibrary* get(std::string& error);
};

}  // namespace engine
