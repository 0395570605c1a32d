#pragma once
// The memory-only platform: the game without a window, on a virtual clock, driven by
// calls (tests) or by a script (tools, QA, adaptive drivers in any language).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>
#include "engine/Application.h"
#include "engine/Math.h"

namespace engine {

class VirtualClock;

class HeadlessHost {
public:
    struct Options {
        int64_t startTime = 1767225600;  // 2026-01-01 00:00:00 UTC
        uint32_t seed = 1;
        std::string dataDir;                    // writable directory; empty: a fresh temp dir
        std::vector<std::string> searchPaths;   // resource lookup order
        int framesPerSecond = 60;
        std::optional<int> utcOffset;           // fixed local time; unset: the TZ variable
        bool strict = false;                    // scripts: a tap or swipe nothing takes is an error
    };

    HeadlessHost(Application& app, Options options);
    ~HeadlessHost();

    // Sets up the engine (clock, random, view, files) and runs the launch step.
    bool launch();

    // Frames at the virtual frame rate. While in the background, time passes but no
    // frame runs (the engine's loop is stopped).
    void frames(int n);
    void wait(double seconds);
    // Input in design points (y up). A tap is a touch that begins in one frame and ends
    // in the next; a swipe moves every frame over its duration. Each answers whether a
    // listener took the touch.
    bool tap(Vec2 p);
    bool swipe(Vec2 from, Vec2 to, double seconds = 0.25);
    bool touchDown(Vec2 p);
    void touchMove(Vec2 p);
    void touchUp(Vec2 p);
    void keyBack();
    void background();
    void foreground();
    bool inBackground() const { return background_; }
    bool ended() const;

    std::string dump() const;
    // Writes a PNG of the design area; false with a reason when it cannot.
    bool shot(const std::string& path, std::string& error);
    // Installed by the rendering backend.
    using ShotHandler = std::function<bool(const std::string& path, std::string& error)>;
    void setShotHandler(ShotHandler h) { shotHandler_ = std::move(h); }

    VirtualClock& clock();
    const Options& options() const { return options_; }

    // Runs a command script (see README). Returns the process exit status.
    int runScript(std::istream& in, std::ostream& out, std::ostream& err);
    // Runs one script line; false with a message on a bad line.
    bool runCommand(const std::string& line, std::ostream& out, std::string& error);

private:
    void frame();

    Application& app_;
    Options options_;
    VirtualClock* clock_ = nullptr;  // owned by the Director
    bool background_ = false;
    bool launched_ = false;
    bool quit_ = false;
    ShotHandler shotHandler_;
};

}  // namespace engine
