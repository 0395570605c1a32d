#include "WindowHost.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include "DisplayProbe.h"
#include "engine/Director.h"
#include "engine/RecordingAudio.h"
#include "engine/StopSignals.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlRenderer.h"
#include "engine/TextureCache.h"
#include "engine/View.h"

namespace {
constexpr const char* kTitle = "Beef Bowl Days";
constexpr const char* kIconPicture = "loading/main_loading_don.png";

bool isBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK; }

// SDL's own choice, unless the display has no graphics card to offer (a renderer asked for by
// SDL_RENDER_DRIVER is left to SDL).
engine::SdlRenderer::WindowDrawing windowDrawing(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((asked && *asked) || displayHasGraphicsCard(window)) return engine::SdlRenderer::WindowDrawing::Default;
    engine::log("the display has no graphics card: the window is drawn in software");
    return engine::SdlRenderer::WindowDrawing::Software;
}
}  // namespace

WindowHost::WindowHost(engine::Application& app, Options options) : Host(app), options_(std::move(options)) {}

WindowHost::~WindowHost() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WindowHost::open() {
    // SDL would turn SIGINT and SIGTERM into a quit event of its own; the host's stop signals
    // (all four) are asked each frame instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return cannotStart(std::string("cannot start the display: ") + SDL_GetError());
    }
    // Without a display SDL quietly falls back to a driver that shows nothing; a window nobody
    // can see is no game, unless that driver was asked for (tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && !(asked && *asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return cannotStart("cannot start the display: no display found. Play headless with --headless --script FILE, "
                           "or under xvfb-run");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto* director = engine::Director::getInstance();
    useFiles(options_.dataDir, options_.searchPaths);
    openWindow();
    if (!window_) {
        return cannotStart(std::string("cannot open the window: ") + SDL_GetError());
    }
    setIcon();
    std::string error;
    renderer_ = engine::SdlRenderer::createForWindow(window_, windowDrawing(window_), error);
    if (!renderer_) return cannotStart(error);
    // A shop at rest asks for the same frame again and again: the window keeps showing it.
    renderer_->setSkipsUnchangedFrames(true);
    readDisplayRate();
    // The sound device opens once the first frame is shown (SdlAudio::replaceStandIn); until
    // then the game talks to a stand-in that remembers what it asked for.
    auto standIn = std::make_unique<engine::RecordingAudio>();
    soundStandIn_ = standIn.get();
    director->setAudio(std::move(standIn));
    int ww, wh;
    SDL_GetWindowSize(window_, &ww, &wh);
    useView(engine::Size(float(ww), float(wh)));
    return true;
}

void WindowHost::openWindow() {
    constexpr Uint32 kFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (auto g = WindowGeometry::read(geometryPath())) {
        // Only where some screen still shows it: a monitor may have gone since.
        SDL_Rect wanted{g->x, g->y, g->width, g->height};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect screen, seen;
            if (SDL_GetDisplayBounds(i, &screen) == 0 && SDL_IntersectRect(&wanted, &screen, &seen) &&
                seen.w >= 100 && seen.h >= 100) {
                window_ = SDL_CreateWindow(kTitle, g->x, g->y, g->width, g->height, kFlags);
                return;
            }
        }
    }
    // The design area at a size that fits the screen.
    int w = 640, h = 1136;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h + 40) {
        float k = float(usable.h - 40) / float(h);
        w = std::max(160, int(float(w) * k));
        h = std::max(284, int(float(h) * k));
    }
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, kFlags);
}

// The bowl of the loading scene, as the resource pack draws it.
void WindowHost::setIcon() {
    std::string path = engine::Director::getInstance()->getFileUtils().fullPathForFilename(kIconPicture);
    SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!icon) {
        engine::logWarning("window icon %s not loaded", kIconPicture);
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

std::string WindowHost::geometryPath() const { return options_.dataDir + "window.txt"; }

// With a window manager SDL asks it for the display; on a bare X server nobody would answer,
// so the window covers the display itself (borderless, placed and sized to it) and its real
// size is what the view is made from.
void WindowHost::toggleFullscreen() {
    if (fillingDisplay_) {
        fillingDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        if (windowed_) {
            SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
            SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
        }
        return;
    }
    bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!fullscreen) rememberGeometry();
    if (!fullscreen && !displayHasWindowManager(window_)) {
        fillDisplay();
        return;
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::logWarning("fullscreen not switched: %s", SDL_GetError());
        if (!fullscreen) fillDisplay();
    }
}

void WindowHost::fillDisplay() {
    SDL_Rect screen;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) {
        engine::logWarning("fullscreen not switched: %s", SDL_GetError());
        return;
    }
    engine::log("no window manager: the window covers the display itself");
    fillingDisplay_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
}

void WindowHost::rememberGeometry() {
    if (fillingDisplay_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))) return;
    WindowGeometry g;
    SDL_GetWindowPosition(window_, &g.x, &g.y);
    SDL_GetWindowSize(window_, &g.width, &g.height);
    // The position asked for at the next start places the frame, not the inside: without
    // this the window would creep down by its title bar every run.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        g.x -= left;
        g.y -= top;
    }
    windowed_ = g;
}

bool WindowHost::cannotStart(const std::string& reason) {
    engine::logError("%s", reason.c_str());
    startFailure_ = reason;
    return false;
}

void WindowHost::showError(const std::string& text) {
    std::fprintf(stderr, "beefbowl: %s\n", text.c_str());
    if (isatty(STDERR_FILENO)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
}

void WindowHost::updateViewport() {
    auto* view = this->view();
    int ww, wh, pw, ph;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_->getSdlRenderer(), &pw, &ph);
    view->setFrameSize(engine::Size(float(ww), float(wh)));
    // Window points to output pixels (high-density screens have more pixels than points).
    float density = ww > 0 ? float(pw) / float(ww) : 1;
    engine::Vec2 origin = view->getViewportOrigin();
    renderer_->setViewport(view->getDesignResolutionSize(), view->getScale() * density, origin * density);
}

// Opening the device (PulseAudio's connection, SDL_mixer and its decoders loaded) takes longer
// than drawing the first frame; the game's first requests are handed over from the stand-in.
void WindowHost::foreground() {
    if (!inBackground()) return;
    if (recordingClock_) passTime(*recordingClock_, wall_.frameDelta());
    engine::Director::getInstance()->getClock().frameDelta();
    Host::foreground();
}

void WindowHost::handleEvents() {
    auto* view = this->view();
    auto design = [&](int x, int y) { return view->frameToDesign(engine::Vec2(float(x), float(y))); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                // Only minimising is leaving the app; a window hidden and shown again by the
                // desktop (resizes, workspace switches) is not.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    background();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    foreground();
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quit_ = true;
                }
                if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) readDisplayRate();
                // What the window showed may be gone: the next frame is drawn whatever it is.
                if (e.window.event != SDL_WINDOWEVENT_MOVED && e.window.event != SDL_WINDOWEVENT_ENTER &&
                    e.window.event != SDL_WINDOWEVENT_LEAVE)
                    renderer_->redraw();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !inBackground()) {
                    mouseDown_ = true;
                    touchDown(design(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) touchMove(design(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    touchUp(design(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && isBackKey(e.key.keysym.sym)) keyBack(true);
                break;
            case SDL_KEYUP:
                if (isBackKey(e.key.keysym.sym)) keyBack(false);
                else if (e.key.keysym.sym == SDLK_F12) screenshotWanted_ = true;
                else if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
                break;
            default:
                break;
        }
    }
}

void WindowHost::saveScreenshot() {
    auto* director = engine::Director::getInstance();
    std::tm t = director->getClock().localTime(director->getClock().now());
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &t);
    std::string path = director->getFileUtils().getWritablePath() + name;
    std::string error;
    if (!director->getFileUtils().mayWriteAt(path)) return;
    // The player asked for it: said on standard output, not in the log.
    if (renderer_->savePng(path, error)) std::printf("screenshot saved: %s\n", path.c_str());
    else engine::logWarning("screenshot failed: %s", error.c_str());
}

bool WindowHost::seen() const { return !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)); }

void WindowHost::readDisplayRate() {
    SDL_DisplayMode mode;
    const bool known = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0;
    displayInterval_ = known ? 1.0 / mode.refresh_rate : 0;
}

double WindowHost::frameInterval() const {
    return std::max(engine::Director::getInstance()->getAnimationInterval(), displayInterval_);
}

void WindowHost::drawFrame() {
    updateViewport();
    renderer_->beginFrame();
    engine::Director::getInstance()->drawScene(*renderer_);
    // Read back before presenting: afterwards the back buffer is undefined.
    if (screenshotWanted_) {
        screenshotWanted_ = false;
        saveScreenshot();
    }
    renderer_->endFrame();
}

bool WindowHost::launch() {
    if (!open()) return false;
    if (recording()) recordingClock_ = beginRecordingOnWallTime(options_.seed);
    if (!launchApplication()) return cannotStart("the game failed to launch");
    engine::Director::getInstance()->getClock().frameDelta();  // launching is not frame time
    wall_.frameDelta();
    return true;
}

int WindowHost::run() {
    if (!launch()) {
        showError("Beef Bowl Days could not start: " + startFailure_ + ".");
        return 1;
    }
    auto* director = engine::Director::getInstance();
    while (!director->isEnded()) {
        // In the background too: a signal then ends the game as closing the window does.
        if (stopIfSignalled()) break;
        Uint64 start = SDL_GetPerformanceCounter();
        handleEvents();
        if (quit_) {
            // Closing the window is leaving the app: it saves on the way out.
            background();
            director->end();
            break;
        }
        if (inBackground()) {
            SDL_Delay(50);
            continue;
        }
        if (recordingClock_) stepFrame(*recordingClock_, wall_.frameDelta());
        else stepFrame(float(director->getClock().frameDelta()));
        if (director->isEnded()) break;
        if (seen()) {
            drawFrame();
            if (!firstFrameShown_) {
                firstFrameShown_ = true;
                engine::log("first frame shown");
                engine::SdlAudio::replaceStandIn(soundStandIn_);
            }
        }
        // Without vsync, wait out the rest of the frame.
        double spent = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        double left = frameInterval() - spent;
        if (left > 0.001) SDL_Delay(Uint32(left * 1000));
    }
    finishRecording();
    rememberGeometry();
    if (windowed_ && director->getFileUtils().mayWriteAt(geometryPath()) && !windowed_->write(geometryPath()))
        engine::logWarning("window place not kept in %s", geometryPath().c_str());
    // Sound and pictures go while SDL is still up.
    director->setAudio(std::make_unique<engine::RecordingAudio>());
    director->getTextureCache().removeAllTextures();
    return stoppedBySignal() ? engine::StopSignals::exitStatusFor(stoppedBySignal()) : 0;
}
