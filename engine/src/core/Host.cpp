/*
 * Stands between the platform and the game: touches, the back key, background changes and time
 * steps come in here and go on to the event dispatcher, the application or the director. When a
 * recorder is set, each of these inputs is noted in it before the game sees it, so the recording
 * keeps the order of delivery. Both kinds of frame step and passTime first ask whether a stop
 * signal has come, and the first one found saves, closes the recording and ends the director. A
 * writer has to be given to record() before beginRecording(), which does nothing without one.
 */
#include "engine/Host.h"

#include <ctime>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Recording.h"
#include "engine/StopSignals.h"
#include "engine/View.h"

namespace engine {

namespace {
// The three touch calls share this id, so a move or an end refers to the touch that touchDown
// began.
constexpr int kFinger = 0;
EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

Host::Host(Application& app) : app_(app) {}
Host::~Host() = default;

void Host::background() {
    // A repeated call is dropped, so the recorder and the application see background and
    // foreground strictly in turn.
    if (background_) return;
    if (recorder_) recorder_->background();
    background_ = true;
    app_.applicationDidEnterBackground();
}

void Host::foreground() {
    if (!background_) return;
    if (recorder_) recorder_->foreground();
    background_ = false;
    app_.applicationWillEnterForeground();
}

bool Host::touchDown(Vec2 p) {
    if (recorder_) recorder_->touch(RecordedEvent::Kind::Down, p);
    return events().touchBegan(kFinger, p);
}

void Host::touchMove(Vec2 p) {
    if (recorder_) recorder_->touch(RecordedEvent::Kind::Move, p);
    events().touchMoved(kFinger, p);
}

void Host::touchUp(Vec2 p) {
    if (recorder_) recorder_->touch(RecordedEvent::Kind::Up, p);
    events().touchEnded(kFinger, p);
}

void Host::keyBack(bool pressed) {
    if (recorder_) recorder_->back(pressed);
    events().keyEvent(KeyCode::Back, pressed);
}

View* Host::view() const { return Director::getInstance()->getDisplayView(); }

void Host::useFiles(const std::string& dataDir, const std::vector<std::string>& searchPaths) {
    auto& files = Director::getInstance()->getFileUtils();
    files.setWritablePath(dataDir);
    files.setSearchPaths(searchPaths);
}

void Host::useView(Size frame) {
    auto* director = Director::getInstance();
    // A view that is already set stays, and the new frame size is then ignored.
    if (!director->getDisplayView()) director->setDisplayView(new View(frame));
}

bool Host::launchApplication() {
    Director::getInstance()->setContextAttributes(app_.initGLContextAttrs());
    return app_.applicationDidFinishLaunching();
}

bool Host::stopIfSignalled() {
    // After the first signal this answers true at once, so the steps below run a single time.
    if (stoppedBy_ || !stopSignals_) return stoppedBy_ != 0;
    const int signal = stopSignals_->caught();
    if (!signal) return false;
    stoppedBy_ = signal;
    // Taken before background() sets the flag, or it would read true after any stop.
    stoppedInBackground_ = background_;
    logWarning("signal %d: the game saves and ends", signal);
    // Does nothing if the game is already in the background. It comes before finishRecording() so
    // that the background event and what the game does on it still fall inside the recording.
    background();
    finishRecording();
    Director::getInstance()->end();
    return true;
}

void Host::stepFrame(float dt) {
    if (stopIfSignalled()) return;
    auto* director = Director::getInstance();
    // In the background the step is dropped, not saved up for later.
    if (!background_ && !director->isEnded()) director->mainLoop(dt);
}

void Host::stepFrame(VirtualClock& clock, double seconds) {
    if (stopIfSignalled()) return;
    // What the clock took (it holds at the end of 9999) is what a replay must hand it.
    clock.advance(seconds);
    const double taken = clock.frameDelta();
    if (recorder_) recorder_->frame(taken);
    // The recording keeps the double while the game gets a float. This call may itself find a
    // signal and reset recorder_, so the pointer is tested again below.
    stepFrame(static_cast<float>(taken));
    if (recorder_ && recorder_->writing() && recorder_->frames() % RecordingWriter::kDigestEvery == 0) recordDigest();
}

void Host::filesNotKept() { app_.applicationCouldNotKeepFiles(); }

// Moves the clock without running a frame; the recording notes it as a pass, not a frame.
void Host::passTime(VirtualClock& clock, double seconds) {
    if (stopIfSignalled()) return;
    clock.advance(seconds);
    const double taken = clock.frameDelta();
    if (recorder_) recorder_->pass(taken);
}

void Host::record(std::unique_ptr<RecordingWriter> writer, std::vector<std::string> files) {
    recorder_ = std::move(writer);
    recordedFiles_ = std::move(files);
}

VirtualClock* Host::beginRecordingOnWallTime(uint32_t seed) {
    auto* director = Director::getInstance();
    const int64_t start = std::time(nullptr);
    const int offset = localUtcOffset(start);
    auto clock = std::make_unique<VirtualClock>(start);
    clock->setUtcOffset(offset);
    // The plain pointer is taken before the move empties the unique_ptr. The director owns the
    // clock, so the returned pointer is good as long as the director keeps it.
    VirtualClock* kept = clock.get();
    director->setClock(std::move(clock));
    director->getRandom().seed(seed);
    beginRecording(start, offset, seed);
    return kept;
}

void Host::beginRecording(int64_t startTime, std::optional<int> utcOffset, uint32_t seed) {
    if (!recorder_) return;
    RecordingStart start{startTime, utcOffset, seed, {}, Director::getInstance()->getLanguage()};
    auto& files = Director::getInstance()->getFileUtils();
    std::vector<std::string> paths;
    for (const auto& name : recordedFiles_) {
        paths.push_back(files.getWritablePath() + name);
        // What the check refuses the game cannot read either: recorded as absent.
        start.files.push_back({name, FileUtils::readRegularFile(paths.back(), kMaxRecordedFileBytes)});
    }
    recorder_->begin(start, paths);
}

void Host::recordDigest() {
    std::string save = recordedFiles_.empty() ? std::string() : recordedFiles_.front();
    recorder_->digest(digestRun(Director::getInstance()->getFileUtils().getWritablePath() + save));
}

bool Host::finishRecording() {
    if (!recorder_) return true;
    // A closing digest, whatever the frame count, taken while the recorder can still write.
    if (recorder_->writing()) recordDigest();
    recorder_->end();
    // Asked after end(), so that a failure while closing counts too, and before the recorder is
    // destroyed.
    bool made = !recorder_->failed();
    recorder_.reset();
    return made;
}

}  // namespace engine
