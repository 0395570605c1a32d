/*
 * Formats printf-style messages into one line, drops those below the Director's log level and
 * sends the rest to the Director's sink, or to stderr when no sink is set. Formatting comes before
 * the level check, so even a dropped message pays for it.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>
#include "engine/Director.h"

namespace engine {

namespace {
std::string formatLine(const char* format, va_list args) {
    // Reading a va_list uses it up, so the measuring pass works on a copy. For "abc" it returns 3,
    // and the buffer gets 4 bytes to fit the closing null.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

void logLine(const std::string& line, LogLevel level) {
    auto* director = Director::getInstance();
    if (level < director->getLogLevel()) return;
    const LogSink& sink = director->getLogSink();
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logLine(formatLine(format, args), LogLevel::Debug);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logLine(formatLine(format, args), LogLevel::Warning);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logLine(formatLine(format, args), LogLevel::Error);
    va_end(args);
}

// Matching is exact, case included: "Debug" gives nullopt.
std::optional<LogLevel> parseLogLevel(const std::string& name) {
    if (name == "debug") return LogLevel::Debug;
    if (name == "warning") return LogLevel::Warning;
    if (name == "error") return LogLevel::Error;
    return std::nullopt;
}

}  // namespace engine
