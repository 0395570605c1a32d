#pragma once
// The browser: the page's canvas showing the design area letterboxed, the canvas at the
// device's pixel ratio (following resizes and turns), the browser's animation frame driving
// the frame step, one finger from touch or the mouse, Escape and the browser's Back button as
// the back key, the page hidden (visibilitychange, pagehide) as going to the background. The
// data folder is kept in IndexedDB (WebStore); sound starts with the first touch. The screen
// is kept on while the game says so (the page holds a wake lock).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "WebStore.h"
#include "engine/Clock.h"
#include "engine/Host.h"

namespace engine {
class RecordingAudio;
class SdlRenderer;
}

class WebHost : public engine::Host {
public:
    struct Options {
        std::string dataDir = "/data/";
        std::vector<std::string> searchPaths;
        uint32_t seed = 1;
        // Asked each frame: whether the screen stays on (never in the background).
        std::function<bool()> keepAwake;
    };
    WebHost(engine::Application& app, Options options);
    ~WebHost() override;

    // Launches the game and hands its frames to the browser; returns at once.
    bool run();
    bool launch() override;
    void background() override;
    void foreground() override;

    // From the page.
    void pageHidden();
    void backButton();
    // No more frames, saves or write-backs: the page is about to load again (an import).
    void stop();
    // The running scene drawn at the design size into a PNG, as the headless runner's shot.
    bool shot(const std::string& path);

private:
    struct Input {
        enum class Kind { Down, Move, Up, Back } kind;
        engine::Vec2 at;  // CSS pixels from the page's top-left corner
    };
    static void frameThunk(void* self);
    void frame();
    void listen();
    bool fitCanvas();
    void deliverInput();
    void draw();
    void keepAwake(bool on);
    void storeAnswered(bool kept);
    void queue(Input::Kind kind, double x, double y) { input_.push_back({kind, engine::Vec2(float(x), float(y))}); }

    // Browser events; each answers whether the browser's own handling is left out.
    static int onTouch(int type, const struct EmscriptenTouchEvent* e, void* self);
    static int onMouse(int type, const struct EmscriptenMouseEvent* e, void* self);
    static int onKey(int type, const struct EmscriptenKeyboardEvent* e, void* self);
    static int onVisibility(int type, const struct EmscriptenVisibilityChangeEvent* e, void* self);

    Options options_;
    WebStore store_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::vector<uint32_t> pixels_;
    int pixelWidth_ = 0, pixelHeight_ = 0;  // the canvas's
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } frameRect_;  // where the design area goes in the canvas
    double cssWidth_ = 0, cssHeight_ = 0;
    double cssLeft_ = 0, cssTop_ = 0;  // the canvas on the page (it keeps clear of notches)
    std::vector<Input> input_;
    std::optional<long> finger_;  // the touch followed, while one is down
    bool mouseDown_ = false, stopped_ = false, storeFailed_ = false, awake_ = false;
    engine::VirtualClock* recordingClock_ = nullptr;  // owned by the Director
    engine::SystemClock wall_;
    engine::RecordingAudio* soundStandIn_ = nullptr;  // owned by the Director
    engine::ShotHandler shot_;
};
