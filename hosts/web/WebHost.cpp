#include "WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include "engine/Director.h"
#include "engine/RecordingAudio.h"
#include "engine/View.h"
#include "sdl/OffscreenShot.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlRenderer.h"

namespace {
constexpr const char* kCanvas = "#canvas";

// The frame (the design area, RGBA, opaque) onto the page's canvas at x, y, scaled to w x h of
// its pixels: the browser scales it to the device's pixels.
EM_JS(void, beefbowlPresent, (const uint32_t* pixels, int width, int height, int x, int y, int w, int h), {
    var frame = Module.beefbowlFrame;
    if (!frame || frame.width != width || frame.height != height) {
        frame = Module.beefbowlFrame = document.createElement('canvas');
        frame.width = width;
        frame.height = height;
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    frame.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    var context = Module.canvas.getContext('2d', {alpha : false});
    context.imageSmoothingEnabled = true;
    context.drawImage(frame, x, y, w, h);
});

// A new size of the canvas: the bars around the design area are black.
EM_JS(void, beefbowlClearCanvas, (), {
    var context = Module.canvas.getContext('2d', {alpha : false});
    context.fillStyle = '#000';
    context.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
});

// pagehide has no callback of Emscripten's own, and the Back button is a history entry of
// our own that the browser takes away (the page puts it back).
EM_JS(void, beefbowlListenToPage, (WebHost * host), {
    window.addEventListener('pagehide', function() { Module._beefbowl_page_hidden(host); });
    history.pushState({beefbowl : 1}, "");
    window.addEventListener('popstate', function() {
        history.pushState({beefbowl : 1}, "");
        Module._beefbowl_back_button(host);
    });
});

// Browsers start the audio context suspended until the player does something; a touch's
// end, a click or a key press is such a moment.
EM_JS(void, beefbowlResumeSound, (), {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state != 'running') context.resume();
});

// Where the canvas stands on the page, in CSS pixels.
EM_JS(void, beefbowlCanvasOrigin, (double* left, double* top), {
    var rect = Module.canvas.getBoundingClientRect();
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});

EM_JS(void, beefbowlKeepAwake, (bool on), {
    if (Module.beefbowlKeepAwake) Module.beefbowlKeepAwake(on);
});

EM_JS(void, beefbowlTell, (const char* what), {
    var name = UTF8ToString(what);
    if (Module[name]) Module[name]();
});
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void beefbowl_page_hidden(WebHost* host) { host->pageHidden(); }
EMSCRIPTEN_KEEPALIVE void beefbowl_back_button(WebHost* host) { host->backButton(); }
}

WebHost::WebHost(engine::Application& app, Options options)
    : Host(app), options_(std::move(options)), store_(options_.dataDir, [this](bool kept) { storeAnswered(kept); }) {}

WebHost::~WebHost() = default;

bool WebHost::launch() {
    auto* director = engine::Director::getInstance();
    useFiles(options_.dataDir, options_.searchPaths);
    // The sound device opens after the first frame (SdlAudio::replaceStandIn); until then a
    // stand-in remembers what the game asked for.
    auto standIn = std::make_unique<engine::RecordingAudio>();
    soundStandIn_ = standIn.get();
    director->setAudio(std::move(standIn));
    emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
    useView(engine::Size(float(cssWidth_), float(cssHeight_)));
    cssWidth_ = 0;  // the canvas is sized by the first frame
    if (recording()) recordingClock_ = beginRecordingOnWallTime(options_.seed);
    if (!launchApplication()) {
        engine::logError("the game failed to launch");
        return false;
    }
    director->getClock().frameDelta();  // launching is not frame time
    wall_.frameDelta();
    return true;
}

bool WebHost::run() {
    if (!launch()) return false;
    listen();
    emscripten_set_main_loop_arg(&WebHost::frameThunk, this, 0, false);
    return true;
}

void WebHost::listen() {
    emscripten_set_touchstart_callback(kCanvas, this, true, &WebHost::onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, true, &WebHost::onTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, &WebHost::onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, &WebHost::onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, true, &WebHost::onMouse);
    // Moves and the release over the whole page: a drag may leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::onKey);
    emscripten_set_visibilitychange_callback(this, true, &WebHost::onVisibility);
    beefbowlListenToPage(this);
}

// One finger, as on the phone: the first touch down is followed until it ends; others are
// left alone. Touches are the page's own (no scrolling or zooming, and no mouse events made
// up from them, which would count each tap twice).
int WebHost::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* host = static_cast<WebHost*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !host->finger_) {
            host->finger_ = t.identifier;
            host->queue(Input::Kind::Down, double(t.clientX), double(t.clientY));
        } else if (host->finger_ && *host->finger_ == t.identifier) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                host->queue(Input::Kind::Move, double(t.clientX), double(t.clientY));
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                host->finger_.reset();
                host->queue(Input::Kind::Up, double(t.clientX), double(t.clientY));
            }
        }
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) beefbowlResumeSound();
    return true;
}

int WebHost::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* host = static_cast<WebHost*>(self);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !host->mouseDown_ && !host->finger_) {
        host->mouseDown_ = true;
        host->queue(Input::Kind::Down, double(e->clientX), double(e->clientY));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && host->mouseDown_) {
        host->queue(Input::Kind::Move, double(e->clientX), double(e->clientY));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && host->mouseDown_) {
        host->mouseDown_ = false;
        host->queue(Input::Kind::Up, double(e->clientX), double(e->clientY));
        beefbowlResumeSound();
    } else {
        return false;
    }
    return true;
}

int WebHost::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* host = static_cast<WebHost*>(self);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) beefbowlResumeSound();
    if (std::strcmp(e->key, "Escape") != 0) return false;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat) host->queue(Input::Kind::Back, 0, 0);
    return true;
}

int WebHost::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* host = static_cast<WebHost*>(self);
    if (e->hidden) host->pageHidden();
    else host->foreground();
    return false;
}

void WebHost::pageHidden() {
    if (stopped_) return;
    background();
    // The animation frames stop while the page is hidden: the save goes to the store now.
    store_.persistChanges();
}

void WebHost::backButton() { queue(Input::Kind::Back, 0, 0); }

void WebHost::background() {
    if (stopped_) return;
    keepAwake(false);
    Host::background();
}

void WebHost::keepAwake(bool on) {
    if (on == awake_) return;
    awake_ = on;
    beefbowlKeepAwake(on);
}

void WebHost::foreground() {
    if (!inBackground() || stopped_) return;
    if (recordingClock_) passTime(*recordingClock_, wall_.frameDelta());
    engine::Director::getInstance()->getClock().frameDelta();
    Host::foreground();
}

void WebHost::stop() {
    keepAwake(false);
    stopped_ = true;
    emscripten_cancel_main_loop();
}

void WebHost::storeAnswered(bool kept) {
    if (kept) {
        storeFailed_ = false;
    } else if (!storeFailed_) {
        // Once until the store takes the files again, not at every write-back.
        storeFailed_ = true;
        engine::logWarning("the browser did not keep the save (its storage is full or refused)");
        filesNotKept();
    }
}

void WebHost::frameThunk(void* self) { static_cast<WebHost*>(self)->frame(); }

void WebHost::frame() {
    auto* director = engine::Director::getInstance();
    if (stopped_) return;
    if (director->isEnded()) {
        // The quit dialog's answer: what the game saved on the way out is kept, then the page
        // says the game is over.
        store_.persistChanges();
        finishRecording();
        keepAwake(false);
        emscripten_cancel_main_loop();
        beefbowlTell("beefbowlEnded");
        return;
    }
    if (!fitCanvas()) return;
    deliverInput();
    if (inBackground()) return;
    if (recordingClock_) stepFrame(*recordingClock_, wall_.frameDelta());
    else stepFrame(float(director->getClock().frameDelta()));
    if (director->isEnded()) return;
    keepAwake(options_.keepAwake && options_.keepAwake());
    draw();
    if (director->getTotalFrames() == 1) {
        engine::log("first frame shown");
        beefbowlTell("beefbowlFirstFrame");
        engine::SdlAudio::replaceStandIn(soundStandIn_);
    }
    store_.persistChanges();
}

// The canvas fills the page (its CSS size) and has the device's pixels. The game is drawn at
// the design size, every picture one to one (the pictures and labels have no more detail to
// give), and the browser scales that frame smoothly into the canvas's pixels.
bool WebHost::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    if (cssWidth < 1 || cssHeight < 1) return false;
    beefbowlCanvasOrigin(&cssLeft_, &cssTop_);
    double ratio = emscripten_get_device_pixel_ratio();
    int width = int(std::lround(cssWidth * ratio)), height = int(std::lround(cssHeight * ratio));
    auto* view = this->view();
    if (!renderer_) {
        engine::Size design = view->getDesignResolutionSize();
        std::string error;
        renderer_ = engine::SdlRenderer::createOffscreen(int(design.width), int(design.height), error);
        if (!renderer_) {
            engine::logError("%s", error.c_str());
            return false;
        }
        pixels_.assign(size_t(design.width) * size_t(design.height), 0);
    }
    if (cssWidth == cssWidth_ && cssHeight == cssHeight_ && width == pixelWidth_ && height == pixelHeight_) return true;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    beefbowlClearCanvas();
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    pixelWidth_ = width;
    pixelHeight_ = height;
    view->setFrameSize(engine::Size(float(cssWidth), float(cssHeight)));
    // The design area in the canvas's pixels, on whole pixels so that its edges stay sharp.
    float density = float(width) / float(cssWidth);
    engine::Vec2 origin = view->getViewportOrigin() * density;
    engine::Size design = view->getDesignResolutionSize();
    float scale = view->getScale() * density;
    frameRect_ = {int(std::lround(origin.x)), int(std::lround(origin.y)), int(std::lround(design.width * scale)),
                  int(std::lround(design.height * scale))};
    return true;
}

void WebHost::deliverInput() {
    auto* view = this->view();
    std::vector<Input> input;
    input.swap(input_);
    for (const Input& i : input) {
        engine::Vec2 at = view->frameToDesign(i.at - engine::Vec2(float(cssLeft_), float(cssTop_)));
        switch (i.kind) {
            case Input::Kind::Down:
                if (!inBackground()) touchDown(at);
                break;
            case Input::Kind::Move:
                touchMove(at);
                break;
            case Input::Kind::Up:
                touchUp(at);
                break;
            case Input::Kind::Back:
                keyBack(true);
                keyBack(false);
                break;
        }
    }
}

void WebHost::draw() {
    renderer_->beginFrame();
    engine::Director::getInstance()->drawScene(*renderer_);
    renderer_->endFrame();
    engine::Size design = view()->getDesignResolutionSize();
    int width = int(design.width), height = int(design.height);
    if (SDL_RenderReadPixels(renderer_->getSdlRenderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, pixels_.data(),
                             width * 4) != 0) {
        engine::logError("the frame cannot be read: %s", SDL_GetError());
        return;
    }
    for (uint32_t& p : pixels_) p |= 0xff000000u;
    beefbowlPresent(pixels_.data(), width, height, frameRect_.x, frameRect_.y, frameRect_.w, frameRect_.h);
}

bool WebHost::shot(const std::string& path) {
    if (!shot_) shot_ = engine::makeOffscreenShotHandler();
    std::string error;
    if (shot_(path, error)) return true;
    engine::logError("no shot: %s", error.c_str());
    return false;
}

