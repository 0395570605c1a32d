#include "engine/Host.h"

#include "engine/Director.h"
#include "engine/Recording.h"
#include "engine/View.h"

namespace engine {

namespace {
constexpr int kFinger = 0;
EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

Host::Host(Application& app) : app_(app) {}
Host::~Host() = default;

void Host::background() {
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
    if (!director->getDisplayView()) director->setDisplayView(new View(frame));
}

bool Host::launchApplication() {
    app_.initGLContextAttrs();
    return app_.applicationDidFinishLaunching();
}

void Host::stepFrame(float dt) {
    auto* director = Director::getInstance();
    if (!background_ && !director->isEnded()) director->mainLoop(dt);
}

void Host::stepFrame(VirtualClock& clock, double seconds) {
    if (recorder_) recorder_->frame(seconds);
    clock.advance(seconds);
    stepFrame(static_cast<float>(clock.frameDelta()));
    if (recorder_ && recorder_->writing() && recorder_->frames() % RecordingWriter::kDigestEvery == 0) recordDigest();
}

void Host::filesNotKept() { app_.applicationCouldNotKeepFiles(); }

void Host::passTime(VirtualClock& clock, double seconds) {
    if (recorder_) recorder_->pass(seconds);
    clock.advance(seconds);
    clock.frameDelta();
}

void Host::record(std::unique_ptr<RecordingWriter> writer, std::vector<std::string> files) {
    recorder_ = std::move(writer);
    recordedFiles_ = std::move(files);
}

void Host::beginRecording(int64_t startTime, std::optional<int> utcOffset, uint32_t seed) {
    if (!recorder_) return;
    RecordingStart start{startTime, utcOffset, seed, {}};
    auto& files = Director::getInstance()->getFileUtils();
    for (const auto& name : recordedFiles_) {
        std::string path = files.getWritablePath() + name;
        start.files.push_back({name, files.isFileExist(path) ? files.getDataFromFile(path) : std::nullopt});
    }
    recorder_->begin(start);
}

void Host::recordDigest() {
    std::string save = recordedFiles_.empty() ? std::string() : recordedFiles_.front();
    recorder_->digest(digestRun(Director::getInstance()->getFileUtils().getWritablePath() + save));
}

void Host::finishRecording() {
    if (!recorder_) return;
    recordDigest();
    recorder_->end();
    recorder_.reset();
}

}  // namespace engine
