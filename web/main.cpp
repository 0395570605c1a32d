// The web version's entry: the game on the web host, and what the page asks of it: the save's
// export and import, and the recording of a run.
#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "BenchPage.h"
#include "DataManager.h"
#include "DesktopHost.h"
#include "Game.h"
#include "GameApplication.h"
#include "HostBridge.h"
#include "Language.h"
#include "SaveTool.h"
#include "WebHost.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recording.h"
#include "engine/Scene.h"
#include "engine/TreeDump.h"
#include "sdl/SdlBackend.h"

namespace {
constexpr const char* kExportFile = "/tmp/beefbowl-export.plist";
constexpr const char* kImportReport = "/tmp/beefbowl-import.txt";
constexpr const char* kTreeFile = "/tmp/beefbowl-tree.json";
constexpr uint64_t kRecordLimit = 64ull << 20;

struct PageOptions {
    std::string record;
    std::string language;  // the page's ?lang=, else the browser's languages decide
    uint32_t seed = 1;
    bool verbose = false;
    bool bench = false;
};

// The options the page took from its address (web/page/beefbowl-page.js), one a line. Not
// through main's arguments: clang 16 names a main with arguments as this emscripten does not
// look for it.
EM_JS(char*, beefbowlPageArguments, (), {
    var text = (Module.arguments || []).join('\n');
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// The languages the browser asks for, most wanted first, one a line.
EM_JS(char*, beefbowlBrowserLanguages, (), {
    var text = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""])
                   .join('\n');
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// The handle the page passes back with each of its calls.
EM_JS(void, beefbowlGiveHost, (WebHost * host), { Module.beefbowlHost = host; });

// A text the page handed over (malloc'd there), one item a line.
std::vector<std::string> lines(char* text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::free(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

PageOptions pageOptions() {
    const std::vector<std::string> args = lines(beefbowlPageArguments());
    PageOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--record" && i + 1 < args.size()) o.record = args[++i];
        else if (args[i] == "--seed" && i + 1 < args.size()) o.seed = uint32_t(std::strtoul(args[++i].c_str(), nullptr, 10));
        else if (args[i] == "--verbose") o.verbose = true;
        else if (args[i] == "--bench") o.bench = true;
        else if (args[i] == "--lang" && i + 1 < args.size()) o.language = args[++i];
    }
    return o;
}

// ?lang=en or ?lang=zh first, then the browser's own list; Chinese when neither names one.
Language pageLanguage(const PageOptions& options) {
    if (!options.language.empty())
        if (auto asked = languageFromTag(options.language)) return *asked;
    return languageFromTags(lines(beefbowlBrowserLanguages()));
}

// The shop floor is where the game plays on its own while the player watches: the screen stays on.
bool onShopFloor() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (const auto& child : scene->getChildren())
        if (dynamic_cast<const Game*>(child.get())) return true;
    return false;
}

const std::string& dataDir() {
    static const std::string dir = WebHost::Options{}.dataDir;
    return dir;
}
}  // namespace

extern "C" {
// The save as it is now, for a download: its path, or empty when there is none yet (the
// tutorial is not finished). The first of the save and its backup that reads, as the game
// would load it.
EMSCRIPTEN_KEEPALIVE const char* beefbowl_export_save(WebHost*) {
    DataManager::getInstance()->save();
    std::string save = dataDir() + DataManager::kSaveFile;
    for (const std::string& file : {save, engine::FileUtils::backupPathFor(save)}) {
        if (!DataManager::checkSaveFile(file).empty()) continue;
        auto bytes = engine::FileUtils::readRegularFile(file, engine::ReadLimit::kSave);
        if (bytes && engine::FileUtils::writeFileAtomically(kExportFile, *bytes)) return kExportFile;
    }
    return "";
}

// A save the player chose, brought in by the save tool's own import (its checks, its backup of
// the save it replaces). The game stops first, its progress saved; the page loads again and
// plays from whatever the folder holds then. 0: imported; the tool's words are in the report.
EMSCRIPTEN_KEEPALIVE int beefbowl_import_save(WebHost* host, const char* file) {
    host->background();
    host->stop();
    std::ostringstream out, err;
    SaveToolRequest request{"import", file, dataDir(), engine::Director::getInstance()->getFileUtils().getSearchPaths()};
    int status = runSaveTool(request, out, err);
    std::ofstream(kImportReport) << out.str() << err.str();
    return status;
}

EMSCRIPTEN_KEEPALIVE void beefbowl_finish_recording(WebHost* host) { host->finishRecording(); }

// The running screen drawn at the design size as the headless runner's `shot` draws it, into
// PNG `file`; 1 when written. For the browser test.
EMSCRIPTEN_KEEPALIVE int beefbowl_shot(WebHost* host, const char* file) { return host->shot(file) ? 1 : 0; }

// The language the game plays in ("zh", "en"), for the browser test.
EMSCRIPTEN_KEEPALIVE const char* beefbowl_language() { return engine::Director::getInstance()->getLanguage().c_str(); }

// The running screen's node tree as JSON (the headless runner's dump), for the browser test.
EMSCRIPTEN_KEEPALIVE const char* beefbowl_tree(WebHost*) {
    std::ofstream(kTreeFile) << engine::dumpTree(engine::Director::getInstance()->getRunningScene());
    return kTreeFile;
}
}

int main() {
    PageOptions options = pageOptions();
    auto* director = engine::Director::getInstance();
    engine::installSdlBackend(*director);
    director->setLogLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    HostBridge::install(DesktopHost::getInstance());
    if (options.bench) return runBenchPage();

    // Both live as long as the page.
    auto* app = new GameApplication(pageLanguage(options));
    WebHost::Options ho;
    ho.searchPaths = {"/res/", "/Resources/"};
    ho.seed = options.seed;
    ho.keepAwake = onShopFloor;
    auto* host = new WebHost(*app, ho);
    if (!options.record.empty()) {
        std::string error;
        auto writer = engine::RecordingWriter::create(options.record, kRecordLimit, error);
        if (!writer) {
            engine::logError("%s", error.c_str());
            return 2;
        }
        host->record(std::move(writer), DataManager::gameFiles());
    }
    beefbowlGiveHost(host);
    return host->run() ? 0 : 1;
}
