/*
 * Runs an application without a window, on a virtual clock, and drives it with simulated touches,
 * keys and script commands. launch() must come first: it sets up the Director and the clock that
 * every frame advances. Time passes only through frame(), which the input helpers call so that the
 * application can react between events. runScript() feeds text lines to runCommand() until the
 * input or the run ends, or a command fails.
 */
#include "engine/HeadlessHost.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include "engine/Director.h"
#include "engine/TreeDump.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// All simulated touches share this id, so the host has one finger and a new touchDown() replaces a
// touch still held.
constexpr int kFinger = 0;

std::string makeTempDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "beefbowl-XXXXXX").string();
    // mkdtemp() writes the final name over the X characters, so it needs a writable buffer with a
    // closing zero. On failure the result is an empty path.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return std::string(buf.data());
}
}  // namespace

HeadlessHost::HeadlessHost(Application& app, Options options) : app_(app), options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() = default;

bool HeadlessHost::launch() {
    auto* d = Director::getInstance();
    auto clock = std::make_unique<VirtualClock>(options_.startTime);
    clock->setUtcOffset(options_.utcOffset);
    // Keep a plain pointer before ownership passes to the Director; it is valid only as long as
    // the Director keeps this clock.
    clock_ = clock.get();
    d->setClock(std::move(clock));
    d->getRandom().seed(options_.seed);
    if (options_.framesPerSecond <= 0) options_.framesPerSecond = 60;
    if (options_.dataDir.empty()) options_.dataDir = makeTempDataDir();
    // Set the paths before the application starts, because the Director builds its UserDefault
    // once, on first use, from the writable path of that moment.
    d->getFileUtils().setWritablePath(options_.dataDir);
    d->getFileUtils().setSearchPaths(options_.searchPaths);
    if (!d->getDisplayView()) d->setDisplayView(new View(Size(640, 1136)));
    app_.initGLContextAttrs();
    launched_ = app_.applicationDidFinishLaunching();
    return launched_;
}

VirtualClock& HeadlessHost::clock() { return *clock_; }

bool HeadlessHost::ended() const { return quit_ || Director::getInstance()->isEnded(); }

void HeadlessHost::frame() {
    double dt = 1.0 / options_.framesPerSecond;
    // The clock moves on in the background too; only the main loop is held back.
    clock_->advance(dt);
    auto* d = Director::getInstance();
    float delta = static_cast<float>(clock_->frameDelta());
    if (!background_ && !d->isEnded()) d->mainLoop(delta);
}

void HeadlessHost::frames(int n) {
    for (int i = 0; i < n && !ended(); ++i) frame();
}

void HeadlessHost::wait(double seconds) {
    // Rounds to whole frames: at 60 frames per second 0.25 s gives 15 frames, while 0.005 s gives
    // 0.3 and so none.
    frames(static_cast<int>(std::llround(seconds * options_.framesPerSecond)));
}

bool HeadlessHost::touchDown(Vec2 p) { return Director::getInstance()->getEventDispatcher().touchBegan(kFinger, p); }
void HeadlessHost::touchMove(Vec2 p) { Director::getInstance()->getEventDispatcher().touchMoved(kFinger, p); }
void HeadlessHost::touchUp(Vec2 p) { Director::getInstance()->getEventDispatcher().touchEnded(kFinger, p); }

bool HeadlessHost::tap(Vec2 p) {
    bool taken = touchDown(p);
    // A frame between press and release lets the application act on the press first.
    frames(1);
    touchUp(p);
    frames(1);
    return taken;
}

bool HeadlessHost::swipe(Vec2 from, Vec2 to, double seconds) {
    // At least one move is sent, even for 0 seconds. At 60 frames per second 0.25 s gives 15
    // moves, and with the frames after press and release the swipe takes 17.
    int steps = std::max(1, static_cast<int>(std::llround(seconds * options_.framesPerSecond)));
    bool taken = touchDown(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        // The last step has t = 1, so the finger reaches the end point before it is lifted.
        float t = float(i) / float(steps);
        touchMove(from + (to - from) * t);
        frames(1);
    }
    touchUp(to);
    frames(1);
    return taken;
}

void HeadlessHost::keyBack() {
    auto& events = Director::getInstance()->getEventDispatcher();
    events.keyEvent(KeyCode::Back, true);
    events.keyEvent(KeyCode::Back, false);
    frames(1);
}

void HeadlessHost::background() {
    // Repeated calls are ignored, so the application gets its background and foreground callbacks
    // in turn.
    if (background_) return;
    app_.applicationDidEnterBackground();
    background_ = true;
}

void HeadlessHost::foreground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
}

std::string HeadlessHost::dump() const { return dumpTree(Director::getInstance()->getRunningScene()); }

bool HeadlessHost::shot(const std::string& path, std::string& error) {
    if (!shotHandler_) {
        error = "screenshots are not available in this build";
        return false;
    }
    return shotHandler_(path, error);
}

// Returns false with error set when a command is malformed or fails. The returns below use the
// comma operator to set the message and yield false in one statement.
bool HeadlessHost::runCommand(const std::string& raw, std::ostream& out, std::string& error) {
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd)) return true;  // blank or comment
    auto needNumbers = [&](int count, std::vector<double>& values, int optional = 0) {
        double v;
        while (in >> v) values.push_back(v);
        // Reading stops at the end of the line or at something that is not a number. For "tap 10
        // 20 up" it stops at "up" before the end, so the command is rejected.
        if (!in.eof()) return false;
        return int(values.size()) >= count && int(values.size()) <= count + optional;
    };
    std::vector<double> v;
    if (cmd == "wait") {
        if (!needNumbers(1, v) || v[0] < 0) return error = "wait takes SECONDS (>= 0)", false;
        wait(v[0]);
    } else if (cmd == "frames") {
        if (!needNumbers(1, v) || v[0] < 0 || v[0] != std::floor(v[0])) return error = "frames takes a count N", false;
        frames(static_cast<int>(v[0]));
    } else if (cmd == "tap") {
        if (!needNumbers(2, v)) return error = "tap takes X Y", false;
        // In strict mode a touch that no listener accepts fails the command; otherwise it passes
        // silently.
        if (!tap({float(v[0]), float(v[1])}) && options_.strict) return error = "tap reached no listener", false;
    } else if (cmd == "swipe") {
        // Four or five numbers are accepted; the fifth is the duration, 0.25 s if left out.
        if (!needNumbers(4, v, 1)) return error = "swipe takes X1 Y1 X2 Y2 [SECONDS]", false;
        double seconds = v.size() == 5 ? v[4] : 0.25;
        if (seconds < 0) return error = "swipe SECONDS must be >= 0", false;
        if (!swipe({float(v[0]), float(v[1])}, {float(v[2]), float(v[3])}, seconds) && options_.strict)
            return error = "swipe reached no listener", false;
    } else if (cmd == "key") {
        std::string what, extra;
        if (!(in >> what) || what != "back" || (in >> extra)) return error = "key takes: back", false;
        keyBack();
    } else if (cmd == "background" || cmd == "foreground" || cmd == "quit") {
        std::string extra;
        if (in >> extra) return error = cmd + " takes no arguments", false;
        if (cmd == "background") background();
        else if (cmd == "foreground") foreground();
        else quit_ = true;
    } else if (cmd == "dump" || cmd == "shot") {
        std::string file, extra;
        if (!(in >> file) || (in >> extra)) return error = cmd + " takes FILE", false;
        if (cmd == "dump") {
            // A dash sends the dump to the output stream instead of a file.
            if (file == "-") {
                out << dump() << std::endl;
            } else {
                std::ofstream f(file);
                if (!(f << dump() << '\n')) return error = "cannot write " + file, false;
            }
        } else if (!shot(file, error)) {
            return false;
        }
    } else {
        return error = "unknown command '" + cmd + "'", false;
    }
    return true;
}

int HeadlessHost::runScript(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    // Checking ended() first means no further line is read after quit or once the Director has
    // ended; both count as success.
    while (!ended() && std::getline(in, line)) {
        // Blank and comment lines count too, so the reported number matches the script.
        ++number;
        std::string error;
        if (!runCommand(line, out, error)) {
            err << "script line " << number << ": " << error << '\n';
            return 2;
        }
    }
    return 0;
}

}  // namespace engine
