#pragma once
// A platform the game runs on: the headless host, the window host, the phone. A host makes
// its files, clock and display view ready, hands the application object the launch, sends it
// to the background and back, steps the engine's frames and delivers the player's input:
// one finger in design points (y up) and the back key.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/Application.h"
#include "engine/Math.h"

namespace engine {

class RecordingWriter;
class StopSignals;
class View;
class VirtualClock;

// Draws the running scene into a PNG of the design area; false with a reason when it cannot.
// Rendering backends make these for hosts without a screen of their own.
using ShotHandler = std::function<bool(const std::string& path, std::string& error)>;

class Host {
public:
    explicit Host(Application& app);
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Makes the platform ready and runs the application's launch step; false when either fails.
    virtual bool launch() = 0;

    // Leaving the app and coming back; a second call in a row does nothing.
    virtual void background();
    virtual void foreground();
    bool inBackground() const { return background_; }

    // The finger. A touch down answers whether a listener took it.
    bool touchDown(Vec2 p);
    void touchMove(Vec2 p);
    void touchUp(Vec2 p);
    // The back key's press and release.
    void keyBack(bool pressed);

    // The engine's display view; null before launch.
    View* view() const;

    // The signals that end the game from outside (the program's main owns them; null: none).
    void stopOn(const StopSignals* signals) { stopSignals_ = signals; }
    // Once one was caught, ends the game as leaving it does: to the background (it saves),
    // the recording closed, the engine's loop ended; true from then on. Every frame asks
    // first, so nothing after the signal is played or recorded.
    bool stopIfSignalled();
    // The signal that ended the game; 0 when none did.
    int stoppedBySignal() const { return stoppedBy_; }
    // It came while the game was in the background, which had saved on the way there.
    bool stoppedInBackground() const { return stoppedInBackground_; }

    // Records the run into `writer` from the launch on: every input, background and frame
    // passes through here, so each host records the same way. `files` are the data folder's
    // files copied in at the start, the first of them the save the digests cover. Set
    // before launch.
    void record(std::unique_ptr<RecordingWriter> writer, std::vector<std::string> files);
    bool recording() const { return recorder_ != nullptr; }
    // The last digest and the closing line; the recording is over. False when it was not
    // made or a failed write or a full disk ended it early (the log said why).
    bool finishRecording();

protected:
    // The writable directory and the resource lookup order.
    static void useFiles(const std::string& dataDir, const std::vector<std::string>& searchPaths);
    // A display view of `frame` pixels, unless one is installed already.
    static void useView(Size frame);
    // The application's launch step: context attributes, then launching.
    bool launchApplication();
    // One frame of `dt` seconds of the engine's loop; none while in the background or after the end.
    void stepFrame(float dt);
    // Advances `clock` by `seconds` and runs one frame of what it hands out: the recorded
    // (and replayable) form of a frame.
    void stepFrame(VirtualClock& clock, double seconds);
    // The data folder's files were not kept by the platform's store; the application says so.
    void filesNotKept();
    // Time spent away: `clock` moves on by `seconds` and that time is no frame's.
    void passTime(VirtualClock& clock, double seconds);
    // Writes the recording's first lines: the clock, time zone and seed the host set up and
    // the files as they are now. Hosts call it just before the launch step.
    void beginRecording(int64_t startTime, std::optional<int> utcOffset, uint32_t seed);
    // For a recorded run of a host on the wall clock: the engine's clock becomes a virtual one
    // started at the wall time with this zone's offset fixed, the random source gets `seed`,
    // and the recording begins. The host moves the clock it gets back (the Director owns it)
    // by each measured frame (stepFrame, passTime), so a replay can hand out the same times.
    VirtualClock* beginRecordingOnWallTime(uint32_t seed);

private:
    void recordDigest();

    Application& app_;
    bool background_ = false;
    std::unique_ptr<RecordingWriter> recorder_;
    std::vector<std::string> recordedFiles_;
    const StopSignals* stopSignals_ = nullptr;
    int stoppedBy_ = 0;
    bool stoppedInBackground_ = false;
};

}  // namespace engine
