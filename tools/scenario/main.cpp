// beefbowl-scenario check [--manifest FILE] [--resources DIR]... FILE...
// Prints every problem of every file and exits non-zero when there is any. The texts are
// measured against their balloons with the game's own scenario player, font and labels.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Claim.h"
#include "ScenarioChecker.h"
#include "engine/Director.h"
#include "engine/FontCache.h"
#include "engine/View.h"
#include "sdl/SdlBackend.h"

namespace {

// The arguments are sorted into a manifest, resource directories and scenario files, and
// everything that can end the run with status 2 is settled before the first file is judged. The
// checker is given a lookup that decides whether a picture exists, while the engine is set up once
// for measuring texts. Each file then passes through two stages, its structure first and the fit
// of its texts second, and the second runs only when the first found nothing.
const char* kUsage =
    "usage: beefbowl-scenario check [--manifest FILE] [--resources DIR]... FILE...\n"
    "  checks scenario files: the keys \"cutin\", \"shutter\", \"scenario\" and their types,\n"
    "  every step's keys, that each picture under \"claim/\" is in the resource pack, and that\n"
    "  every text fits its balloon as the game draws it (see tools/scenario/README.md).\n"
    "  --manifest FILE   the resource pack's list of files (default: the source tree's\n"
    "                    Resources/manifest.txt)\n"
    "  --resources DIR   a resource directory to look pictures up in (repeatable); the texts\n"
    "                    are measured with the balloons and font found there (default: the\n"
    "                    build's generated pack)\n"
    "  exit status: 0 all files sound, 1 a file has problems, 2 bad usage\n";

// Binary mode keeps the bytes as they are, without line-end translation. On failure the output
// string is left untouched; an empty file counts as read and gives an empty text.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The engine as the game sets it up, for the scenario player to lay texts out in.
bool setUpMeasuring(const std::vector<std::string>& resourceDirs) {
    auto* director = engine::Director::getInstance();
    engine::installSdlBackend(*director);
    // The engine's log lines are dropped so that they don't mix with the problems printed for each
    // file.
    director->setLogSink([](const std::string&) {});
    director->setDisplayView(new engine::View(engine::Size(640, 1136)));
    // The default pack is added to a copy, so it serves for measuring only. The caller's list,
    // which the picture lookup uses, stays empty when no --resources was given.
    std::vector<std::string> paths = resourceDirs;
    if (paths.empty()) paths.push_back(BEEFBOWL_GENERATED_RESOURCES);
    director->getFileUtils().setSearchPaths(paths);
    // Loading the font up front is the test that measuring can work at all; without it the run
    // stops here with the searched directories named.
    if (director->getFontCache().getFont(Claim::kFont, 32)) return true;
    std::cerr << "beefbowl-scenario: cannot measure texts: the game's font " << Claim::kFont << " is not in";
    for (const auto& p : paths) std::cerr << " " << p;
    std::cerr << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        // Asking for help is a success, but calling the tool with no arguments is bad usage,
        // though both print the same text.
        return args.empty() ? 2 : 0;
    }
    if (args[0] != "check") {
        std::cerr << "beefbowl-scenario: unknown command " << args[0] << "\n" << kUsage;
        return 2;
    }
    std::string manifestPath;
    std::vector<std::string> resourceDirs, files;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--manifest" || a == "--resources") {
            if (i + 1 >= args.size()) {
                std::cerr << "beefbowl-scenario: " << a << " needs a value\n";
                return 2;
            }
            // A repeated --manifest replaces the earlier one, while each --resources adds a
            // directory. The increment moves past the value, so the loop does not take it for a
            // file.
            if (a == "--manifest")
                manifestPath = args[++i];
            else
                resourceDirs.push_back(args[++i]);
        } else if (a.rfind("--", 0) == 0) {
            std::cerr << "beefbowl-scenario: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << "beefbowl-scenario: no files to check\n" << kUsage;
        return 2;
    }
    // The default manifest applies only when neither option was given. With --resources alone the
    // listed set stays empty, and a picture counts as present only if it is in one of those
    // directories.
    if (manifestPath.empty() && resourceDirs.empty()) manifestPath = BEEFBOWL_DEFAULT_MANIFEST;

    std::set<std::string> listed;
    if (!manifestPath.empty()) {
        std::string text;
        if (!readText(manifestPath, text)) {
            std::cerr << "beefbowl-scenario: cannot read the manifest " << manifestPath << "\n";
            return 2;
        }
        listed = ScenarioChecker::readManifest(text);
    }
    // The lookup holds references to the listed names and the directories, so both must outlive
    // the checker. A name in the manifest is accepted without looking at the disk. The error code
    // makes a path that can't be examined count as not found instead of throwing.
    ScenarioChecker checker([&](const std::string& name) {
        if (listed.count(name)) return true;
        for (const auto& dir : resourceDirs) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(std::filesystem::path(dir) / name, ec)) return true;
        }
        return false;
    });

    if (!setUpMeasuring(resourceDirs)) return 2;

    int bad = 0;
    for (const auto& file : files) {
        auto problems = checker.checkFile(file);
        // Texts are measured only for a file that passed the first stage, so a file reports
        // problems from one stage at a time. The path is made absolute against the working
        // directory, which leaves no relative name to be resolved elsewhere.
        if (problems.empty()) problems = ScenarioChecker::checkFit(std::filesystem::absolute(file).string());
        if (problems.empty()) {
            std::cout << file << ": ok\n";
            continue;
        }
        // Counts files, not problems: a file with three problems adds one here and prints three
        // lines.
        ++bad;
        for (const auto& p : problems) std::cout << file << ": " << p << "\n";
    }
    if (bad) std::cout << bad << " of " << files.size() << " files have problems\n";
    // The count itself is not returned, because an exit status commonly keeps only its low eight
    // bits and 256 bad files would then read as 0.
    return bad ? 1 : 0;
}
