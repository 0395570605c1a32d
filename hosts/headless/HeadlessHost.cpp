/*
 * Runs the game without a window by turning calls into touches, keys and frames on a virtual
 * clock. launch() must come first, since it creates the clock that every frame advances. Taps,
 * swipes and waits all go through frames(), which stops early once the director has ended.
 */
#include "HeadlessHost.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include "engine/Director.h"
#include "engine/TreeDump.h"
#include "engine/Scene.h"

namespace engine {

HeadlessHost::HeadlessHost(Application& app, Options options) : Host(app), options_(std::move(options)) {}

// mkdtemp overwrites the X's in place, so it gets a writable, null-terminated copy of the pattern.
std::string HeadlessHost::freshDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "beefbowl-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return std::string(buf.data()) + "/";
}

bool HeadlessHost::launch() {
    auto* d = Director::getInstance();
    auto clock = std::make_unique<VirtualClock>(options_.startTime);
    clock->setUtcOffset(options_.utcOffset);
    // The Director takes ownership below; this pointer stays valid only while that clock remains
    // installed.
    clock_ = clock.get();
    d->setClock(std::move(clock));
    d->getRandom().seed(options_.seed);
    // frame() divides by this rate, so zero or a negative value becomes 60 before any frame runs.
    if (options_.framesPerSecond <= 0) options_.framesPerSecond = 60;
    if (options_.dataDir.empty()) options_.dataDir = freshDataDir();
    useFiles(options_.dataDir, options_.searchPaths);
    useView(Size(640, 1136));
    if (recording()) {
        // A recording fixes the local time, so a replay elsewhere sees the same dates.
        if (!options_.utcOffset) options_.utcOffset = localUtcOffset(options_.startTime);
        clock_->setUtcOffset(options_.utcOffset);
        beginRecording(options_.startTime, options_.utcOffset, options_.seed);
    }
    return launchApplication();
}

VirtualClock& HeadlessHost::clock() { return *clock_; }

bool HeadlessHost::ended() const { return Director::getInstance()->isEnded(); }

// Time passes in the background too; only the engine's loop stands still.
void HeadlessHost::frame() { step(1.0 / options_.framesPerSecond); }

void HeadlessHost::step(double seconds) { stepFrame(*clock_, seconds); }

void HeadlessHost::pass(double seconds) { passTime(*clock_, seconds); }

void HeadlessHost::frames(int n) {
    for (int i = 0; i < n && !ended(); ++i) frame();
}

void HeadlessHost::wait(double seconds) {
    // Rounds to whole frames: 0.25 s at 60 frames per second gives 15, and 0.001 s gives none.
    frames(static_cast<int>(std::llround(seconds * options_.framesPerSecond)));
}

bool HeadlessHost::tap(Vec2 p) {
    bool taken = touchDown(p);
    frames(1);
    touchUp(p);
    frames(1);
    return taken;
}

bool HeadlessHost::swipe(Vec2 from, Vec2 to, double seconds) {
    // At least one step keeps the division below valid and makes the last move land exactly on
    // `to`. The default 0.25 s at 60 frames per second makes 15 moves, 17 frames with the press
    // and release.
    int steps = std::max(1, static_cast<int>(std::llround(seconds * options_.framesPerSecond)));
    bool taken = touchDown(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        touchMove(from + (to - from) * t);
        frames(1);
    }
    touchUp(to);
    frames(1);
    return taken;
}

// Both key events arrive before the single frame, so that frame sees a complete press.
void HeadlessHost::keyBack() {
    Host::keyBack(true);
    Host::keyBack(false);
    frames(1);
}

std::string HeadlessHost::dump() const { return dumpTree(Director::getInstance()->getRunningScene()); }

bool HeadlessHost::shot(const std::string& path, std::string& error) {
    if (!shotHandler_) {
        error = "screenshots are not available in this build";
        return false;
    }
    return shotHandler_(path, error);
}

}  // namespace engine
