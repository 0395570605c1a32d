/*
 * Picks the per-user folder for an app's stored data from the environment: XDG_DATA_HOME first,
 * then HOME, and nothing when neither holds an absolute path.
 */
#include "engine/DataHome.h"

#include <cstdlib>

namespace engine {

namespace {
std::optional<std::string> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return std::nullopt;
    std::string dir = value;
    // The closing slash lets dataHomeFolder append names directly.
    if (dir.back() != '/') dir += '/';
    return dir;
}
}  // namespace

std::optional<std::string> dataHomeFolder(const std::string& app) {
    if (auto xdg = absoluteVariable("XDG_DATA_HOME")) return *xdg + app + "/";
    if (auto home = absoluteVariable("HOME")) return *home + ".local/share/" + app + "/";
    return std::nullopt;
}

}  // namespace engine
