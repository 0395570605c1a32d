#pragma once
// The log: plain lines at a level. A sink seam lets tests and tools capture them; the
// Director keeps the sink and the lowest level that is passed on.
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

using LogSink = std::function<void(const std::string& line)>;

// printf-style; the line goes to the current sink (stderr by default) when its level is at
// least the Director's log level. log() is the debug level.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line, LogLevel level = LogLevel::Debug);

// "debug", "warning" or "error"; nullopt for anything else.
std::optional<LogLevel> parseLogLevel(const std::string& name);

}  // namespace engine
