#pragma once
// The engine's one singleton: the running scene, the frame loop and the services every
// node reaches (scheduler, actions, events, files, settings, clock, random numbers).
#include <functional>
#include <memory>
#include <string>
#include "engine/ActionManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/View.h"

namespace engine {

class Scene;
class Renderer;
class UserDefault;
class Audio;
class FontCache;
class FontLoader;
class PictureDecoder;
class SpriteFrameCache;
class TextureCache;
class HttpClient;

class Director {
public:
    static Director* getInstance();
    // Tears everything down and starts afresh (tests, tools). Keeps no scene.
    static void resetInstance();
    ~Director();

    // --- display ---
    View* getDisplayView() const { return view_.get(); }
    void setDisplayView(View* view) { view_ = view; }
    // What the application asked of the drawing context before its launch.
    const ContextAttributes& getContextAttributes() const { return contextAttributes_; }
    void setContextAttributes(const ContextAttributes& attributes) { contextAttributes_ = attributes; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const;
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // --- scenes ---
    void runWithScene(Scene* scene);
    // The change happens in the frame loop, after updates and before drawing.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    bool hasPendingScene() const { return static_cast<bool>(next_); }

    // --- frame loop ---
    // One frame: main-thread queue, actions, updates and timers, pending scene, draw.
    void mainLoop(float dt);
    // dt taken from the clock seam.
    void mainLoop();
    void drawScene(Renderer& renderer);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    uint64_t getTotalFrames() const { return frames_; }
    // Grows with every child added anywhere; orders siblings of equal z.
    uint64_t nextOrderOfArrival() { return ++arrival_; }
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // --- services ---
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return events_; }
    FileUtils& getFileUtils() { return files_; }
    UserDefault& getUserDefault();
    Clock& getClock() { return *clock_; }
    void setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
    Random& getRandom() { return random_; }
    // Made on first use; goes first when the Director goes, abandoning open requests.
    HttpClient& getHttpClient();
    void setLogSink(LogSink sink) { logSink_ = std::move(sink); }
    // Lines below this level are dropped before they reach the sink; all pass by default.
    void setLogLevel(LogLevel level) { logLevel_ = level; }
    LogLevel getLogLevel() const { return logLevel_; }
    // Pictures, sheet frames and fonts loaded so far.
    TextureCache& getTextureCache();
    SpriteFrameCache& getSpriteFrameCache();
    FontCache& getFontCache();
    // Sound; until a host installs a real one, a recording one that plays nothing.
    Audio& getAudio();
    void setAudio(std::unique_ptr<Audio> audio);
    const LogSink& getLogSink() const { return logSink_; }
    // The language tag of the texts the game shows ("en"); empty: the game's first language.
    // Chosen once at launch; resetInstance forgets it.
    void setLanguage(std::string tag) { language_ = std::move(tag); }
    const std::string& getLanguage() const { return language_; }

    // --- platform ---
    // How picture files become pixels and how fonts open: the platform backend installs
    // both (engine/backend/sdl: installSdlBackend). Without them pictures other than sheets
    // fail to load and labels draw nothing. They stay through resetInstance: they belong
    // to the machine, not to a run of the game.
    void setPictureDecoder(std::shared_ptr<const PictureDecoder> decoder) { pictureDecoder_ = std::move(decoder); }
    const PictureDecoder* getPictureDecoder() const { return pictureDecoder_.get(); }
    // Fonts opened so far are let go.
    void setFontLoader(std::shared_ptr<const FontLoader> loader);

private:
    Director();
    void applyPendingScene();
    void shutdown();

    RefPtr<View> view_;
    ContextAttributes contextAttributes_;
    RefPtr<Scene> running_, next_;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true, ended_ = false;
    uint64_t frames_ = 0;
    uint64_t arrival_ = 0;

    // Declared before the scene pointers' owners are torn down in the destructor.
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    FileUtils files_;
    std::unique_ptr<UserDefault> userDefault_;
    std::unique_ptr<Clock> clock_;
    Random random_;
    LogSink logSink_;
    LogLevel logLevel_ = LogLevel::Debug;
    std::string language_;
    std::shared_ptr<const PictureDecoder> pictureDecoder_;
    std::shared_ptr<const FontLoader> fontLoader_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SpriteFrameCache> spriteFrames_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<Audio> audio_;
    // Last, so it is destroyed before the scheduler it delivers to.
    std::unique_ptr<HttpClient> httpClient_;
};

// Short forms used throughout the game.
inline int randomInt() { return Director::getInstance()->getRandom().next(); }
inline int64_t timeNow() { return Director::getInstance()->getClock().now(); }

}  // namespace engine
