/*
 * Works out where the game looks for its resources and where it keeps its data: from the options
 * first, then from the place of the binary or the environment.
 */
#include "ResourcePaths.h"

#include <cstdlib>
#include <filesystem>
#include "engine/DataHome.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

std::vector<std::string> resourceSearchPaths(const Options& options, const char* argv0) {
    std::vector<std::string> paths = options.resourceDirs;
    std::error_code ec;
    // /proc/self/exe leads to the running binary whatever the current folder is; argv0 is the
    // fallback. For /opt/g/bin/beefbowl the first candidates are /opt/g/res and
    // /opt/g/share/beefbowl/res.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    fs::path bin = exe.parent_path();
    for (fs::path candidate : {bin / ".." / "res", bin / ".." / "share" / "beefbowl" / "res"}) {
        // Missing folders are skipped here; those from --resources are passed on unchecked.
        if (fs::is_directory(candidate, ec)) paths.push_back(fs::weakly_canonical(candidate, ec).string());
    }
    for (fs::path candidate : {bin / ".." / "share" / "beefbowl" / "Resources", fs::path(BEEFBOWL_SOURCE_RESOURCES)}) {
        if (fs::is_directory(candidate, ec)) paths.push_back(fs::weakly_canonical(candidate, ec).string());
    }
    return paths;
}

std::optional<std::string> defaultDataDir(const Options& options, std::string& error) {
    if (!options.dataDir.empty()) return engine::FileUtils::absoluteDirectory(options.dataDir);
    if (auto home = engine::dataHomeFolder("beefbowl")) return engine::FileUtils::absoluteDirectory(*home);
    error = "no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path; set HOME, or name a "
            "folder with --data-dir DIR";
    return std::nullopt;
}
