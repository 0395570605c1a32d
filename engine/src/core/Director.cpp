#include "engine/Director.h"

#include "engine/HttpClient.h"
#include "engine/Audio.h"
#include "engine/FontCache.h"
#include "engine/RecordingAudio.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

namespace engine {

namespace {
// The engine's single instance; everything else hangs from it.
std::unique_ptr<Director>& instanceSlot() {
    static std::unique_ptr<Director> instance;
    return instance;
}
}  // namespace

Director* Director::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new Director());
    return slot.get();
}

void Director::resetInstance() {
    auto& slot = instanceSlot();
    if (!slot) return;
    // Take everything node-related down while this is still the instance nodes reach.
    slot->shutdown();
    auto decoder = slot->pictureDecoder_;
    auto fonts = slot->fontLoader_;
    slot.reset(new Director());
    slot->pictureDecoder_ = std::move(decoder);
    slot->fontLoader_ = std::move(fonts);
}

Director::Director() : clock_(std::make_unique<SystemClock>()) {}

Director::~Director() { shutdown(); }

void Director::shutdown() {
    // Nodes unregister from the services when they die, so take the tree and everything
    // that may hold a node (actions, timers, listeners, queued work) down while all the
    // services still exist.
    httpClient_.reset();
    if (running_ && running_->isRunning()) running_->onExit();
    if (running_) running_->cleanup();
    running_ = nullptr;
    next_ = nullptr;
    view_ = nullptr;
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    events_.removeAllEventListeners();
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(640, 1136); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }
Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(640, 1136); }

UserDefault& Director::getUserDefault() {
    if (!userDefault_) userDefault_ = std::make_unique<UserDefault>(files_.getWritablePath() + "UserDefault.plist");
    return *userDefault_;
}

HttpClient& Director::getHttpClient() {
    if (!httpClient_) httpClient_ = std::make_unique<HttpClient>(scheduler_);
    return *httpClient_;
}

TextureCache& Director::getTextureCache() {
    if (!textures_) textures_ = std::make_unique<TextureCache>();
    return *textures_;
}

SpriteFrameCache& Director::getSpriteFrameCache() {
    if (!spriteFrames_) spriteFrames_ = std::make_unique<SpriteFrameCache>();
    return *spriteFrames_;
}

FontCache& Director::getFontCache() {
    if (!fonts_) fonts_ = std::make_unique<FontCache>(fontLoader_);
    return *fonts_;
}

void Director::setFontLoader(std::shared_ptr<const FontLoader> loader) {
    fonts_.reset();
    fontLoader_ = std::move(loader);
}

Audio& Director::getAudio() {
    if (!audio_) audio_ = std::make_unique<RecordingAudio>();
    return *audio_;
}

void Director::setAudio(std::unique_ptr<Audio> audio) { audio_ = std::move(audio); }

void Director::runWithScene(Scene* scene) {
    if (running_ || !scene) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
    applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
    if (scene) next_ = scene;
}

void Director::applyPendingScene() {
    if (!next_) return;
    RefPtr<Scene> old = running_;
    running_ = next_;
    next_ = nullptr;
    if (auto* fade = dynamic_cast<TransitionFade*>(running_.get())) {
        // The old scene stays on stage until the fade has passed its middle and ended.
        fade->start(old.get());
        fade->onEnter();
        return;
    }
    if (old && old != running_) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    old = nullptr;
    if (!running_->isRunning()) running_->onEnter();
    // The scene that left held the only uses of its own pictures.
    if (textures_) textures_->releaseUnused();
}

void Director::mainLoop() { mainLoop(static_cast<float>(clock_->frameDelta())); }

void Director::mainLoop(float dt) {
    if (!animating_ || ended_) return;
    ++frames_;
    scheduler_.drainMainThreadQueue();
    actions_.update(dt);
    scheduler_.update(dt);
    if (auto* fade = dynamic_cast<TransitionFade*>(running_.get())) fade->step(dt);
    applyPendingScene();
}

void Director::drawScene(Renderer& renderer) {
    if (running_) running_->visit(renderer, AffineTransform::identity());
}

}  // namespace engine
