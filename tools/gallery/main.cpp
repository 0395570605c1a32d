// beefbowl-gallery [--check] [--allow FILE] [--resources DIR] [--lang en|zh] [DIR]
// Reaches every screen state headless and writes DIR/NN-name.png for each and DIR/index.html
// showing them all. With --check it also runs the layout rules over each state and prints
// every finding the allow-list does not excuse; the exit status is then 1 when any is left.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "AllowList.h"
#include "GalleryStates.h"
#include "LayoutCheck.h"
#include "Stage.h"
#include "engine/Director.h"

namespace {

const char* kUsage =
    "usage: beefbowl-gallery [--check] [--allow FILE] [--resources DIR] [--lang en|zh] [DIR]\n"
    "  writes DIR/NN-name.png for every screen state and DIR/index.html (default build/gallery/)\n"
    "  --check       also runs the layout rules; exit status 1 when a finding is not allowed\n"
    "  --allow FILE  the allow-list of findings judged intended (one per line, with a reason)\n"
    "  --resources DIR  a resource folder searched first (the web download's shrunk copy)\n"
    "  --lang en|zh  the language of the game's texts (default zh)\n";

// The links are bare file names, so the page works as long as it stays beside its pictures. Each
// name must end in a four-character extension, which the caption drops: "07-shop.png" is shown as
// "07-shop".
void writeIndex(const std::filesystem::path& dir, const std::vector<std::string>& files) {
    std::ofstream html(dir / "index.html");
    html << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Beef Bowl Days: screen gallery</title>\n"
            "<style>body{font-family:sans-serif;background:#333;color:#eee}"
            "figure{display:inline-block;margin:8px;text-align:center}"
            "img{width:320px;height:568px;border:1px solid #888}</style>\n"
            "<h1>Screen gallery (" << files.size() << " states)</h1>\n";
    for (const auto& f : files)
        html << "<figure><a href=\"" << f << "\"><img src=\"" << f << "\" alt=\"" << f << "\"></a><figcaption>"
             << f.substr(0, f.size() - 4) << "</figcaption></figure>\n";
}

// Pictures of an earlier run would pass for states of this one in the directory.
void removeOldPictures(const std::filesystem::path& dir) {
    std::error_code ec;
    // If the directory cannot be opened, the error code is set and the loop has nothing to visit.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // Two digits, the dash and ".png" make 7 characters, so a longer name has at least one
        // character between dash and extension. "12-title.png" goes, while "title.png" and
        // "index.html" stay. The cast is needed because isdigit is undefined for negative char
        // values.
        const bool numbered = name.size() > 7 && std::isdigit(static_cast<unsigned char>(name[0])) &&
                              std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '-';
        if (numbered && entry.path().extension() == ".png") std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace

// Exit status 2 means the run stopped on its arguments, the allow-list or the output directory,
// before any state was played. Status 1 means the run finished with something to report.
int main(int argc, char** argv) {
    std::filesystem::path dir = "build/gallery";
    std::string allowPath;
    std::vector<std::string> searchPaths = {BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES};
    bool check = false;
    Language language = Language::Chinese;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--lang" && i + 1 < argc) {
            auto asked = languageFromTag(argv[++i]);
            if (!asked) {
                std::cerr << "beefbowl-gallery: --lang takes en or zh\n" << kUsage;
                return 2;
            }
            language = *asked;
        } else if (a == "--allow" && i + 1 < argc) {
            allowPath = argv[++i];
        } else if (a == "--resources" && i + 1 < argc) {
            // Put in front of the built-in folders. With the option given twice, the later folder
            // is searched first.
            searchPaths.insert(searchPaths.begin(), argv[++i]);
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            // An option that needs a value but comes last on the line also ends here, since the
            // tests above require an argument after it.
            std::cerr << "beefbowl-gallery: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            dir = a;
        }
    }
    // Read before the output directory is touched, so an unreadable list ends the run with the
    // earlier pictures still in place.
    AllowList allow;
    if (!allowPath.empty()) {
        std::string error;
        if (!allow.read(allowPath, error)) {
            std::cerr << "beefbowl-gallery: " << error << "\n";
            return 2;
        }
    }
    std::error_code ec;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "beefbowl-gallery: cannot make " << dir << ": " << ec.message() << "\n";
        return 2;
    }
    removeOldPictures(dir);

    std::vector<std::string> files;
    std::vector<Finding> findings;
    bool failed = false;
    Stage stage(searchPaths, language);
    for (const auto& walk : galleryWalks()) {
        // Remembered so that the check after the walk can tell whether it added a picture.
        size_t before = files.size();
        // The walk calls this for a state it has on stage. It photographs the state and, with
        // --check, measures it before the walk goes on.
        walk.walk(stage, [&](const std::string& name) {
            std::ostringstream file;
            // Numbers run on across walks: after 7 pictures the next is "08-name.png". A failed
            // shot is not added to files, so the next state takes its number. The width applies
            // only to the number, not to the name.
            file << std::setw(2) << std::setfill('0') << files.size() + 1 << '-' << name << ".png";
            std::string error;
            if (!stage.host().shot((dir / file.str()).string(), error)) {
                std::cerr << "beefbowl-gallery: " << name << ": " << error << "\n";
                // The failure is remembered for the exit status, but the walk continues. The
                // layout rules are skipped for this state.
                failed = true;
                return;
            }
            files.push_back(file.str());
            if (check) {
                // The rules need the live scene, so they run now rather than after the walks. The
                // findings are only collected here and are judged once all walks are done.
                for (auto& f : checkLayout(name, stage.host(), *engine::Director::getInstance()->getRunningScene()))
                    findings.push_back(std::move(f));
            }
        });
        // Also true when the walk reached states but none of their shots succeeded.
        if (files.size() == before) {
            std::cerr << "beefbowl-gallery: the " << walk.name << " walk reached no state\n";
            failed = true;
        }
    }
    // Written even after a failure, listing the pictures that were made.
    writeIndex(dir, files);
    std::cout << files.size() << " states in " << (dir / "index.html").string() << "\n";
    if (!check) return failed ? 1 : 0;

    int shown = 0, allowed = 0;
    for (const auto& f : findings) {
        if (allow.allows(f)) {
            ++allowed;
            continue;
        }
        ++shown;
        std::cout << f.describe() << "\n";
    }
    // Asked only after every finding has gone through allows().
    for (const auto& entry : allow.unused()) std::cout << "allow-list entry matches nothing: " << entry << "\n";
    std::cout << shown << " findings, " << allowed << " allowed\n";
    // The conditional binds last, so any one of the three conditions gives 1. With no finding
    // shown and 3 allowed, a single unused entry still makes the status 1, which keeps the list
    // from gathering stale entries.
    return failed || shown > 0 || !allow.unused().empty() ? 1 : 0;
}
