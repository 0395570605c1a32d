#pragma once
// Debug log: plain lines. A sink seam lets tests and tools capture them.
#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

// printf-style; the line goes to the current sink (stderr by default).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

}  // namespace engine
