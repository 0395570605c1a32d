/*
 * Works out where the game looks for its resources and where it keeps its data. Both functions
 * turn the parsed options and the surroundings of the process into absolute or checked folders.
 */
#include "ResourcePaths.h"

#include <cstdlib>
#include <filesystem>
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

std::vector<std::string> resourceSearchPaths(const Options& options, const char* argv0) {
    std::vector<std::string> paths = options.resourceDirs;
    std::error_code ec;
    // The link leads to the real binary even when it was started through PATH or a symlink;
    // argv[0] is the fallback.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    fs::path bin = exe.parent_path();
    // For /opt/game/bin/beefbowl these are /opt/game/res and /opt/game/share/beefbowl/res; a
    // folder that doesn't exist is left out.
    for (fs::path candidate : {bin / ".." / "res", bin / ".." / "share" / "beefbowl" / "res"}) {
        if (fs::is_directory(candidate, ec)) paths.push_back(fs::weakly_canonical(candidate, ec).string());
    }
    for (fs::path candidate : {bin / ".." / "share" / "beefbowl" / "Resources", fs::path(BEEFBOWL_SOURCE_RESOURCES)}) {
        if (fs::is_directory(candidate, ec)) paths.push_back(fs::weakly_canonical(candidate, ec).string());
    }
    return paths;
}

std::string defaultDataDir(const Options& options) {
    std::string dir = "./beefbowl-data/";
    // An environment variable that is set but empty counts as unset and falls through to the next
    // choice.
    if (!options.dataDir.empty()) dir = options.dataDir;
    else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dir = std::string(xdg) + "/beefbowl/";
    else if (const char* home = std::getenv("HOME"); home && *home) dir = std::string(home) + "/.local/share/beefbowl/";
    return engine::FileUtils::absoluteDirectory(dir);
}
