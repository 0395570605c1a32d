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
#include <functional>
#include <sys/types.h>
#include "engine/FileUtils.h"
#include "engine/Math.h"

namespace engine {

// 2: the texts' language.
constexpr int kRecordingVersion = 2;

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
    // The tag of the texts' language ("en"); empty when the recording names none (version 1).
    std::string language;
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
    std::string stoppedBy;  // "stopped": why ("size-limit", "disk-space")
    uint64_t frames = 0;
};

// The data folder's files a recording carries are the game's own: each is put back by its
// name on a replay, so a recording carries each of `fileNames` once, and no other.
// The largest of them a recording carries; the game reads none larger.
constexpr uint64_t kMaxRecordedFileBytes =
    ReadLimit::kSave > ReadLimit::kSettings ? ReadLimit::kSave : ReadLimit::kSettings;
// The longest line a recording may have: a carried file in hexadecimal with its name and size.
constexpr size_t kMaxRecordingLine = 2 * kMaxRecordedFileBytes + 4096;

// Reads a recording; false with "line N: why" in `error` for a damaged, foreign or newer one.
// No line is read past kMaxRecordingLine.
bool readRecording(std::istream& in, const std::vector<std::string>& fileNames, Recording& out, std::string& error);
// The same from a file, which the one check of every read lets through (ReadLimit::kRecording);
// "cannot read" or "line N: why" in `error`.
bool readRecordingFile(const std::string& path, const std::vector<std::string>& fileNames, Recording& out,
                       std::string& error);

// Writes a recording as the run goes: flushed after every frame so a crash keeps all
// complete frames; stops (saying so in the file and the log) at `limitBytes`. A write that
// fails, or a disk whose free space falls to the floor the save needs, stops it with a
// warning and leaves whole lines; the game plays on and keeps saving either way.
class RecordingWriter {
public:
    // Every this many frames a digest goes in, besides the last one.
    static constexpr uint64_t kDigestEvery = 60;
    // Free space left on the recording's disk for the save, its backup and their temporaries.
    static constexpr uint64_t kFreeSpaceFloor = 8 << 20;

    // The system calls of writing, so a test can fill the disk.
    struct Calls {
        std::function<ssize_t(int fd, const char* data, size_t size)> write;
        // fstatvfs: what an unprivileged writer may still use
        std::function<std::optional<uint64_t>(int fd)> freeBytes;
        static const Calls& system();
    };

    // Only a regular file or a new name is written: anything else at `path` (a link, a FIFO,
    // a device, a folder) is refused and left as it is. Null with a reason when refused or when
    // the file cannot be written; a limit above ReadLimit::kRecording is refused too, as no
    // replay could read what it allows. The file is emptied only by begin().
    static std::unique_ptr<RecordingWriter> create(const std::string& path, uint64_t limitBytes, std::string& error,
                                                   const Calls& calls = Calls::system());
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // The first lines, written whole or not at all: when they do not fit the size limit, the
    // disk has no room for them, or `path` is one of the files recorded (a recording must
    // never replace the save), no recording is made: a file made for it is removed, one that
    // was there is left as it was.
    void begin(const RecordingStart& start, const std::vector<std::string>& recordedPaths = {});
    void touch(RecordedEvent::Kind kind, Vec2 p);
    void back(bool pressed);
    void background();
    void foreground();
    void pass(double seconds);
    void frame(double seconds);
    void digest(const RecordingDigest& d);
    // The closing line; nothing is written after it.
    void end();

    bool writing() const { return fd_ >= 0; }
    // The recording was not made, or a write or the disk's space ended it early (not the size limit).
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    uint64_t frames() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    RecordingWriter(int fd, std::string path, uint64_t limitBytes, const Calls& calls);
    void line(const std::string& text, bool flush = false);
    bool put(const std::string& text);
    double step(double seconds);
    void fail(const std::string& why);
    void close();

    int fd_;
    std::string path_;
    uint64_t limit_, written_ = 0, frames_ = 0, spaceCheckedAt_ = 0;
    bool created_ = false, emptied_ = false, begun_ = false;
    int64_t startTime_ = 0;
    double elapsed_ = 0;  // the clock's advance so far, as the reader adds it up
    Calls calls_;
    std::string pending_;  // whole lines not yet written: written at each frame
    std::string failure_;
};

}  // namespace engine
