#pragma once
// One HTTP GET: where to, with which header lines.
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    // Whole header lines, "Name: value".
    std::vector<std::string> headers;
    // Free text handed back with the response, to tell requests apart.
    std::string tag;
};

}  // namespace engine
