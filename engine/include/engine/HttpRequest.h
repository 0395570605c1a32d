#pragma once
// One HTTP GET: where to, with which header lines.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    // Whole header lines, "Name: value".
    std::vector<std::string> headers;
    // Free text handed back with the response, to tell requests apart.
    std::string tag;
    // Looks at a successful body on the network thread, so slow checks (decoding a
    // picture) stay off the main thread; a non-empty answer fails the response with it.
    std::function<std::string(const std::string& body)> checkBody = nullptr;
};

}  // namespace engine
