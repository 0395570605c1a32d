#pragma once
// The memory-only platform: the game without a window, on a virtual clock, driven by
// calls (tests, tools, the soak bot) or by a script (`beefbowl --headless --script`).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "engine/Host.h"

namespace engine {

class VirtualClock;

class HeadlessHost : public Host {
public:
    struct Options {
        int64_t startTime = 1767225600;  // 2026-01-01 00:00:00 UTC
        uint32_t seed = 1;
        std::string dataDir;                    // writable directory; empty: a fresh temp dir
        std::vector<std::string> searchPaths;   // resource lookup order
        int framesPerSecond = 60;
        std::optional<int> utcOffset;           // fixed local time; unset: the TZ variable
    };

    HeadlessHost(Application& app, Options options);
    // A new empty directory under the temporary folder (with "/"); empty when none can be made.
    static std::string freshDataDir();

    // Sets up the engine (clock, random, view, files) and runs the launch step.
    bool launch() override;

    // Frames at the virtual frame rate. While in the background, time passes but no
    // frame runs (the engine's loop is stopped).
    void frames(int n);
    void wait(double seconds);
    // One frame that advances the clock by `seconds`, and time spent away (no frame): what
    // a replay feeds from a recording.
    void step(double seconds);
    void pass(double seconds);
    // A tap is a touch that begins in one frame and ends in the next; a swipe moves every
    // frame over its duration. Each answers whether a listener took the touch.
    bool tap(Vec2 p);
    bool swipe(Vec2 from, Vec2 to, double seconds = 0.25);
    // The back key pressed and released, then a frame.
    void keyBack();
    using Host::keyBack;
    bool ended() const;

    // The running scene as JSON (docs/formats.md).
    std::string dump() const;
    // Writes a PNG of the design area; false with a reason when it cannot.
    bool shot(const std::string& path, std::string& error);
    // Installed by the rendering backend.
    void setShotHandler(ShotHandler h) { shotHandler_ = std::move(h); }

    VirtualClock& clock();
    const Options& options() const { return options_; }

private:
    void frame();

    Options options_;
    VirtualClock* clock_ = nullptr;  // owned by the Director
    ShotHandler shotHandler_;
};

}  // namespace engine
