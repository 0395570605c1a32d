#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>
#include "engine/Director.h"

namespace engine {

void logLine(const std::string& line) {
    const LogSink& sink = Director::getInstance()->getLogSink();
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    logLine(line);
}

}  // namespace engine
