#pragma once
// The desktop platform: a resizable window showing the design area letterboxed, the mouse
// as one finger, Esc and Backspace as the back key, minimise as background, closing as
// background then the end. F11 toggles fullscreen (still letterboxed), F12 saves a
// screenshot into the writable directory. The window's place and size are kept there too.
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "WindowGeometry.h"
#include "engine/Clock.h"
#include "engine/Host.h"

struct SDL_Window;

namespace engine {
class RecordingAudio;
class SdlRenderer;
}

class WindowHost : public engine::Host {
public:
    struct Options {
        std::string dataDir;
        std::vector<std::string> searchPaths;
        uint32_t seed = 1;
    };
    WindowHost(engine::Application& app, Options options);
    ~WindowHost() override;
    // Opens the window and launches the game in it.
    bool launch() override;
    // Launches, then runs until the game ends or the window closes; the process exit status.
    int run();
    // Coming back: the time spent away is not a frame's worth of time. While recording it is
    // time passed on the recorded clock.
    void foreground() override;
    // What stops the game before or outside its window: always on standard error, and in a
    // message box too unless standard error is a terminal (the player reads it there, and a
    // box would wait for a click). The text is English: SDL's box on X11 draws no Chinese.
    static void showError(const std::string& text);

private:
    bool open();
    // Logs why the window cannot start and keeps it for the message; false.
    bool cannotStart(const std::string& reason);
    void openWindow();
    void setIcon();
    void toggleFullscreen();
    void fillDisplay();
    void rememberGeometry();
    std::string geometryPath() const;
    void handleEvents();
    void drawFrame();
    void saveScreenshot();
    void updateViewport();
    // Frames are drawn only while the window can be seen, and no more often than its display
    // shows them; the game steps all the same.
    bool seen() const;
    double frameInterval() const;
    void readDisplayRate();

    Options options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    bool quit_ = false, mouseDown_ = false, screenshotWanted_ = false;
    double displayInterval_ = 0;  // 0: the display did not say
    bool firstFrameShown_ = false;
    // The windowed place and size, kept while fullscreen for the next run.
    std::optional<WindowGeometry> windowed_;
    // Fullscreen made by the window itself, where no window manager would make it.
    bool fillingDisplay_ = false;
    // While recording the game runs on a virtual clock that starts at the wall time and moves
    // by each measured frame step, so that a replay can give it the very same steps.
    engine::VirtualClock* recordingClock_ = nullptr;  // owned by the Director
    engine::SystemClock wall_;
    // The game's sound until the device is opened; owned by the Director.
    engine::RecordingAudio* soundStandIn_ = nullptr;
    std::string startFailure_;
};
