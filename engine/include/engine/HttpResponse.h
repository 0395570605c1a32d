#pragma once
// What came back for one request, as the main thread sees it.
#include <string>

namespace engine {

struct HttpResponse {
    std::string url;
    std::string tag;
    // The transfer completed and the server answered with a 2xx status.
    bool succeeded = false;
    // 0 when no answer arrived (refused, timed out, resolver failure).
    long statusCode = 0;
    std::string body;
    // Why it failed; empty on success.
    std::string error;
};

}  // namespace engine
