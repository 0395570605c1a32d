// The desktop game (a window) and the headless runner (a script on a virtual clock).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include "AppFactory.h"
#include "ClaimTest.h"
#include "GameApplication.h"
#include "GameScreen.h"
#include "ContactSheet.h"
#include "DataManager.h"
#include "DesktopHost.h"
#include "HeadlessHost.h"
#include "HostBridge.h"
#include "Options.h"
#include "Replay.h"
#include "ResourcePaths.h"
#include "SaveTool.h"
#include "ScriptRunner.h"
#include "SoakBot.h"
#include "WindowHost.h"
#include "engine/Director.h"
#include "engine/DirectoryLock.h"
#include "engine/FileUtils.h"
#include "engine/LogFile.h"
#include "engine/Recording.h"
#include "engine/StopSignals.h"
#include "sdl/OffscreenShot.h"
#include "sdl/SdlBackend.h"
#include "engine/RecordingAudio.h"

namespace {
// Launches the game as usual, then opens the developer screen asked for on the command line.
class DeveloperSceneApplication : public engine::Application {
public:
    using SceneFactory = engine::RefPtr<engine::Scene> (*)(const ScreenRouter&);
    DeveloperSceneApplication(std::unique_ptr<GameApplication> game, SceneFactory scene)
        : game_(std::move(game)), scene_(scene) {}
    engine::ContextAttributes initGLContextAttrs() override { return game_->initGLContextAttrs(); }
    bool applicationDidFinishLaunching() override {
        if (!game_->applicationDidFinishLaunching()) return false;
        engine::Director::getInstance()->replaceScene(scene_(game_->router()).get());
        return true;
    }
    void applicationDidEnterBackground() override { game_->applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { game_->applicationWillEnterForeground(); }

private:
    std::unique_ptr<GameApplication> game_;
    SceneFactory scene_;
};

std::unique_ptr<engine::Application> makeApplication(const Options& options, Language language) {
    if (options.scene == "claimtest")
        return std::make_unique<DeveloperSceneApplication>(
            std::make_unique<GameApplication>(language),
            [](const ScreenRouter& router) { return GameScreen::createScene<ClaimTest>(router); });
    if (options.scene == "contactsheet")
        return std::make_unique<DeveloperSceneApplication>(
            std::make_unique<GameApplication>(language), [](const ScreenRouter&) { return ContactSheet::createScene(); });
    return createApplication(language);
}

// The process exit status of a game that found its data folder in use.
constexpr int kDataFolderInUse = 3;
// ... and of one that has no home to keep its data in.
constexpr int kNoDataFolder = 2;

// One game per data folder: the lock is taken before anything reads or writes there, and a
// second game says so and leaves the folder alone. False when the folder is in use.
bool takeDataFolder(std::optional<engine::DirectoryLock>& lock, const std::string& dir, bool window) {
    lock.emplace(dir);
    if (!lock->heldByAnother()) return true;
    const std::string message = "Another game is using the data folder " + dir + ".\nClose that game first, then start again.";
    if (window) WindowHost::showError(message);
    else std::cerr << "beefbowl: " << message << '\n';
    return false;
}

// The folder the options name or the home gives; nothing when there is none, said on standard
// error (and in a box for the window).
std::optional<std::string> dataFolder(const Options& options, bool window) {
    std::string error;
    auto dir = defaultDataDir(options, error);
    if (dir) return dir;
    std::cerr << "beefbowl: " << error << '\n';
    if (window) WindowHost::showError("找不到存档文件夹：HOME 没有设置为绝对路径。\n请设置 HOME，或用 --data-dir 指定一个文件夹。");
    return std::nullopt;
}

// While a game holds the data folder, every write there first asks the lock whether the
// folder at the path is still the one locked.
class LockedWritableFolder {
public:
    explicit LockedWritableFolder(const std::optional<engine::DirectoryLock>& lock) {
        if (lock) files().setWritableFolderCheck([&held = *lock] { return held.stillAtPath(); });
    }
    ~LockedWritableFolder() { files().setWritableFolderCheck(nullptr); }
    LockedWritableFolder(const LockedWritableFolder&) = delete;
    LockedWritableFolder& operator=(const LockedWritableFolder&) = delete;

private:
    static engine::FileUtils& files() { return engine::Director::getInstance()->getFileUtils(); }
};

// Warnings and errors only, unless --verbose or BEEFBOWL_LOG asks for more (or less).
engine::LogLevel logLevel(const Options& options) {
    if (options.verbose) return engine::LogLevel::Debug;
    if (const char* env = std::getenv("BEEFBOWL_LOG"); env && *env) {
        if (auto level = engine::parseLogLevel(env)) return *level;
        std::cerr << "beefbowl: BEEFBOWL_LOG takes debug, warning or error; not '" << env << "'\n";
    }
    return engine::LogLevel::Warning;
}

// The window game's log also goes to a file in its data folder, with the time of each line.
void logToFile(const std::string& dataDir) {
    constexpr uint64_t kLogFileBytes = 1 << 20;
    auto file = std::make_shared<engine::RotatingLogFile>(dataDir + "beefbowl.log", kLogFileBytes);
    engine::Director::getInstance()->setLogSink([file](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::time_t now = std::time(nullptr);
        std::tm local{};
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", localtime_r(&now, &local));
        file->write(stamp + line);
    });
}

// Starts recording into the file the options name, if any; false when it cannot be written.
bool startRecording(engine::Host& host, const std::string& path, uint64_t limit) {
    if (path.empty()) return true;
    std::string error;
    auto writer = engine::RecordingWriter::create(path, limit, error);
    if (!writer) {
        std::cerr << "beefbowl: " << error << '\n';
        return false;
    }
    host.record(std::move(writer), DataManager::gameFiles());
    return true;
}

int runHeadless(const Options& options, Language language, const char* argv0, const engine::StopSignals& signals) {
    Replay replay;
    std::string error;
    if (!options.replay.empty() && !replay.load(options.replay, error)) {
        std::cerr << "beefbowl: replay: " << error << '\n';
        return 2;
    }
    // A replay shows the texts the recorded run showed; a recording that names no language
    // plays in the one asked for here.
    if (const std::string& tag = replay.recording().start.language; !options.replay.empty() && !tag.empty()) {
        auto recorded = languageFromTag(tag);
        if (!recorded) {
            std::cerr << "beefbowl: replay: the recording's language " << tag << " is not one this game has\n";
            return 2;
        }
        language = *recorded;
    }
    // A script never touches the player's own save unless --data-dir says so.
    std::optional<engine::DirectoryLock> lock;
    std::string dataDir;
    if (!options.dataDir.empty()) {
        dataDir = engine::FileUtils::absoluteDirectory(options.dataDir);
        if (!takeDataFolder(lock, dataDir, false)) return kDataFolderInUse;
    }
    LockedWritableFolder guard(lock);
    auto app = makeApplication(options, language);
    engine::HeadlessHost::Options ho;
    if (options.time) ho.startTime = *options.time;
    ho.seed = options.seed;
    ho.dataDir = dataDir;
    ho.searchPaths = resourceSearchPaths(options, argv0);
    if (!options.replay.empty()) {
        const auto& start = replay.recording().start;
        ho.startTime = start.time;
        ho.utcOffset = start.utcOffset;
        ho.seed = start.seed;
        if (ho.dataDir.empty()) ho.dataDir = engine::HeadlessHost::freshDataDir();
        if (ho.dataDir.empty()) error = "no fresh folder can be made under the temporary directory";
        if (!error.empty() || !replay.restoreFiles(ho.dataDir, error)) {
            std::cerr << "beefbowl: replay: " << error << '\n';
            return 2;
        }
    }
    engine::HeadlessHost host(*app, ho);
    host.stopOn(&signals);
    if (!startRecording(host, options.record, options.recordLimit)) return 2;
    host.setShotHandler(engine::makeOffscreenShotHandler());
    // Scripts hear nothing; what would have played is recorded.
    engine::Director::getInstance()->setAudio(std::make_unique<engine::RecordingAudio>());
    std::ifstream file;
    std::istream* in = &std::cin;
    if (!options.script.empty() && options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "beefbowl: cannot read script " << options.script << '\n';
            return 2;
        }
        in = &file;
    }
    if (!host.launch()) {
        std::cerr << "beefbowl: the game failed to launch\n";
        return 1;
    }
    // A stop signal ends the game between frames; one that comes while the script waits for
    // its next line ends the read, and the game is ended here.
    auto stopped = [&] { return host.stopIfSignalled() ? engine::StopSignals::exitStatusFor(host.stoppedBySignal()) : 0; };
    if (!options.replay.empty()) {
        int status = replay.run(host, options.until, std::cerr);
        if (int signal = stopped()) return signal;
        if (status != 0) return status;
        if (options.script.empty()) return 0;
    }
    int status = ScriptRunner(host, options.strict).run(*in, std::cout, std::cerr);
    if (int signal = stopped()) return signal;
    // The run went on without its recording; a script that asked for one hears of it.
    if (!host.finishRecording() && status == 0) status = 1;
    return status;
}

int runSoakBot(const Options& options, Language language, const char* argv0, const engine::StopSignals& signals) {
    std::optional<engine::DirectoryLock> lock;
    SoakBot::Settings s;
    if (!options.dataDir.empty()) {
        s.dataDir = engine::FileUtils::absoluteDirectory(options.dataDir);
        if (!takeDataFolder(lock, s.dataDir, false)) return kDataFolderInUse;
    }
    s.days = options.botDays;
    s.seed = options.seed;
    s.startTime = options.time;
    s.searchPaths = resourceSearchPaths(options, argv0);
    s.language = language;
    s.stopSignals = &signals;
    SoakBot bot(s);
    return bot.run(std::cout);
}

// `save check DIR` names its folder; otherwise the folder the game would play in.
int runSave(const Options& options, const char* argv0) {
    Options folder = options;
    if (options.saveCommand == "check" && !options.saveArgument.empty()) folder.dataDir = options.saveArgument;
    auto dataDir = dataFolder(folder, false);
    if (!dataDir) return kNoDataFolder;
    SaveToolRequest request{options.saveCommand, options.saveArgument, *dataDir, resourceSearchPaths(options, argv0)};
    return runSaveTool(request, std::cout, std::cerr);
}

int runWindow(const Options& options, Language language, const char* argv0, const engine::StopSignals& signals) {
    std::optional<engine::DirectoryLock> lock;
    WindowHost::Options wo;
    auto dataDir = dataFolder(options, true);
    if (!dataDir) return kNoDataFolder;
    wo.dataDir = *dataDir;
    if (!takeDataFolder(lock, wo.dataDir, true)) return kDataFolderInUse;
    LockedWritableFolder guard(lock);
    logToFile(wo.dataDir);
    auto app = makeApplication(options, language);
    wo.searchPaths = resourceSearchPaths(options, argv0);
    wo.seed = options.seed;
    WindowHost host(*app, wo);
    host.stopOn(&signals);
    // The desktop's setting: BEEFBOWL_RECORD names the file to record into.
    std::string record = options.record;
    if (const char* env = std::getenv("BEEFBOWL_RECORD"); record.empty() && env && *env) record = env;
    if (!startRecording(host, record, options.recordLimit)) return 2;
    return host.run();
}
}  // namespace

int main(int argc, char** argv) {
    // First of all: a game ended from outside saves before it goes.
    engine::StopSignals signals;
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "beefbowl: " << error << "\n" << usageText();
        return 2;
    }
    if (options->help) {
        std::cout << usageText();
        return 0;
    }
    if (options->version) {
        std::cout << "beefbowl " << BEEFBOWL_VERSION << '\n';
        return 0;
    }
    engine::installSdlBackend(*engine::Director::getInstance());
    engine::Director::getInstance()->setLogLevel(logLevel(*options));
    // No Java activity on the desktop: the game stands in for the host and the relay.
    HostBridge::install(DesktopHost::getInstance());
    if (!options->saveCommand.empty()) return runSave(*options, argv[0]);
    std::string warning;
    const Language language = chosenLanguage(*options, [](const char* name) { return std::getenv(name); }, warning);
    if (!warning.empty()) std::cerr << "beefbowl: " << warning << '\n';
    if (options->headless && options->botDays > 0) return runSoakBot(*options, language, argv[0], signals);
    if (options->headless) return runHeadless(*options, language, argv[0], signals);
    return runWindow(*options, language, argv[0], signals);
}
