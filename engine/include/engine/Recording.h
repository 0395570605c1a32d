#pragma once
// A run recorded at the host's seam: how it started (clock, time zone, seed, the files of the
// data folder) and, frame by frame, the time each frame advanced and the input delivered
// before it, with digests of the scene tree and the save for checking a replay. One event a
// line, text (docs/formats.md).
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/Math.h"

namespace engine {

constexpr int kRecordingVersion = 1;

// A file of the data folder as it was at the start; absent when there was none.
struct RecordedFile {
    std::string name;
    std::optional<std::string> bytes;
};

struct RecordingStart {
    int64_t time = 0;
    std::optional<int> utcOffset;
    uint32_t seed = 1;
    std::vector<RecordedFile> files;
};

// What the scene tree and the save were at one point of the run.
struct RecordingDigest {
    uint32_t tree = 0;
    uint32_t save = 0;
    bool operator==(const RecordingDigest&) const = default;
};
// The running scene's tree dump and the file `savePath` (empty bytes when missing).
RecordingDigest digestRun(const std::string& savePath);

struct RecordedEvent {
    enum class Kind { Down, Move, Up, Back, Background, Foreground, Pass, Frame, Digest };
    Kind kind = Kind::Frame;
    Vec2 point;              // Down, Move, Up: design points
    bool pressed = false;    // Back
    double seconds = 0;      // Frame: the clock's advance; Pass: time away
    uint64_t frame = 0;      // Frame, Digest
    RecordingDigest digest;  // Digest
    int line = 0;            // where it stands in the file
};

struct Recording {
    RecordingStart start;
    std::vector<RecordedEvent> events;
    // How it ended: "end" (closed by the game), "stopped" (size limit) or "cut off" (no last
    // line: a crash or a kill; what followed the last complete frame is dropped).
    std::string ending;
    uint64_t frames = 0;
};

// Reads a recording; false with "line N: why" in `error` for a damaged, foreign or newer one.
bool readRecording(std::istream& in, Recording& out, std::string& error);

// Writes a recording as the run goes: flushed after every frame so a crash keeps all
// complete frames; stops (saying so in the file and the log) at `limitBytes`.
class RecordingWriter {
public:
    // Every this many frames a digest goes in, besides the last one.
    static constexpr uint64_t kDigestEvery = 60;

    // Null with a reason when the file cannot be written.
    static std::unique_ptr<RecordingWriter> create(const std::string& path, uint64_t limitBytes, std::string& error);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    void begin(const RecordingStart& start);
    void touch(RecordedEvent::Kind kind, Vec2 p);
    void back(bool pressed);
    void background();
    void foreground();
    void pass(double seconds);
    void frame(double seconds);
    void digest(const RecordingDigest& d);
    // The closing line; nothing is written after it.
    void end();

    bool writing() const { return file_ != nullptr; }
    uint64_t frames() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    RecordingWriter(std::FILE* file, std::string path, uint64_t limitBytes);
    void line(const std::string& text, bool flush = false);
    void close();

    std::FILE* file_;
    std::string path_;
    uint64_t limit_, written_ = 0, frames_ = 0;
};

}  // namespace engine
