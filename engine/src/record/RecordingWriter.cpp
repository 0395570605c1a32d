/*
 * Writes a game run as lines of text: a header with the start state, then input, time steps and
 * digests. create opens the file and leaves existing content alone; begin then checks the target,
 * empties it and puts down the header. Later lines gather in pending_ and reach the file when a
 * frame, a digest or the end asks for a flush. When a write fails or a limit is reached, the
 * descriptor is closed and fd_ becomes -1, which turns later lines into no-ops while the game
 * carries on.
 */
#include "engine/Recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TreeDump.h"
#include "RecordingText.h"

namespace engine {

namespace {
// Room kept for the line that says the recording stopped.
constexpr uint64_t kStopLineRoom = 64;
constexpr uint64_t kSpaceCheckEvery = 64 << 10;

uint32_t crc(const std::string& bytes) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                       static_cast<uInt>(bytes.size())));
}
}  // namespace

// A save that does not exist is hashed as empty bytes, whose CRC-32 is 0, so the digest does not
// tell it from an empty file.
RecordingDigest digestRun(const std::string& savePath) {
    auto& files = Director::getInstance()->getFileUtils();
    auto save = files.isFileExist(savePath) ? files.getDataFromFile(savePath, kMaxRecordedFileBytes) : std::nullopt;
    return {crc(dumpTree(Director::getInstance()->getRunningScene())), crc(save.value_or(std::string()))};
}

const RecordingWriter::Calls& RecordingWriter::Calls::system() {
    static const Calls calls{
        [](int fd, const char* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) -> std::optional<uint64_t> {
            struct statvfs st {};
            if (::fstatvfs(fd, &st) != 0) return std::nullopt;
            // Both factors are widened before the product, as 2,000,000 blocks of 4096 bytes
            // already pass 32 bits.
            return uint64_t(st.f_bavail) * uint64_t(st.f_frsize);
        },
    };
    return calls;
}

std::unique_ptr<RecordingWriter> RecordingWriter::create(const std::string& path, uint64_t limitBytes,
                                                         std::string& error, const Calls& calls) {
    if (limitBytes > ReadLimit::kRecording) {
        error = "a recording's size limit is at most " + std::to_string(ReadLimit::kRecording) + " bytes";
        return nullptr;
    }
    // Not through a link and without waiting on a FIFO; what was opened is then looked at.
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // O_EXCL makes this open succeed just when the file is new, which is how created_ learns
    // whether the file may be deleted later. An existing file is opened by the second call,
    // without O_TRUNC, so its content stays until begin has made its checks.
    int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    const bool created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), kFlags);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        struct stat at {};
        bool taken = ::lstat(path.c_str(), &at) == 0 && !S_ISREG(at.st_mode);
        error = "cannot record into " + path + ": " +
                (taken ? "it is not a regular file; it is left as it is" : std::string(std::strerror(errno)));
        return nullptr;
    }
    auto writer = std::unique_ptr<RecordingWriter>(new RecordingWriter(fd, path, limitBytes, calls));
    writer->created_ = created;
    return writer;
}

RecordingWriter::RecordingWriter(int fd, std::string path, uint64_t limitBytes, const Calls& calls)
    : fd_(fd), path_(std::move(path)), limit_(limitBytes), calls_(calls) {}

RecordingWriter::~RecordingWriter() {
    close();
    if (!begun_ && created_) ::unlink(path_.c_str());  // never begun: nothing was recorded
}

void RecordingWriter::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// The order matters: emptying needs the open descriptor, so it comes before close, and begun_
// still being false is what marks the file as one to clean up.
void RecordingWriter::fail(const std::string& why) {
    failure_ = why;
    // A recording that never got past its first lines is no recording: a file made for it
    // goes, one that was there keeps nothing of them.
    if (!begun_ && emptied_) (void)::ftruncate(fd_, 0);
    close();
    if (!begun_ && created_) ::unlink(path_.c_str());
    logWarning("recording stopped: %s; the game goes on without it", why.c_str());
}

bool RecordingWriter::put(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = calls_.write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing could loop forever, so 0 counts as a full disk; a short write
        // goes round again with the rest.
        if (n <= 0) {
            fail("cannot write " + path_ + ": " + std::strerror(n < 0 ? errno : ENOSPC));
            return false;
        }
        done += size_t(n);
    }
    return true;
}

void RecordingWriter::line(const std::string& text, bool flush) {
    if (fd_ < 0) return;
    // The 1 is the newline. With a limit of 1000 and 900 bytes written, a line of 35 characters
    // still fits (900 + 35 + 1 + 64 = 1000) and one of 36 does not. That line is dropped, the
    // pending ones are written out, and the stop line has its room.
    if (written_ + text.size() + 1 + kStopLineRoom > limit_) {
        pending_ += "stopped size-limit " + std::to_string(limit_) + "\n";
        if (put(pending_)) {
            close();
            logWarning("recording stopped: %s reached its size limit of %llu bytes", path_.c_str(),
                       static_cast<unsigned long long>(limit_));
        }
        pending_.clear();
        return;
    }
    pending_ += text;
    pending_ += '\n';
    written_ += text.size() + 1;
    if (!flush) return;
    // The disk's space is looked at now and then, not at every frame.
    if (written_ - spaceCheckedAt_ >= kSpaceCheckEvery || spaceCheckedAt_ == 0) {
        spaceCheckedAt_ = written_;
        auto free = calls_.freeBytes ? calls_.freeBytes(fd_) : std::nullopt;
        // Unknown free space lets the recording go on. When space is short the unflushed lines are
        // dropped, and a recording that has begun gets its stop line; if that write fails, put has
        // already called fail, so it is not called twice.
        if (free && *free < kFreeSpaceFloor + pending_.size()) {
            pending_.clear();
            if (!begun_ || put("stopped disk-space\n"))
                fail(path_ + ": its disk has less than " + std::to_string(kFreeSpaceFloor >> 20) +
                     " MiB free, kept for the save");
            return;
        }
    }
    put(pending_);
    pending_.clear();
}

void RecordingWriter::begin(const RecordingStart& start, const std::vector<std::string>& recordedPaths) {
    if (fd_ < 0) return;
    struct stat mine {};
    ::fstat(fd_, &mine);
    // Device and inode are compared rather than names, so a hard link or another spelling of the
    // path is caught too. This has to come before ftruncate, which would wipe the game's own file.
    for (const auto& recorded : recordedPaths) {
        struct stat st {};
        if (::stat(recorded.c_str(), &st) == 0 && st.st_dev == mine.st_dev && st.st_ino == mine.st_ino)
            return fail("not made: " + path_ + " is the game's own " + recorded);
    }
    std::string head = std::string(recording::kMagic) + " " + std::to_string(kRecordingVersion) + "\n";
    // Held as the clocks hold them, so the reader takes whatever a host hands in.
    startTime_ = clampTime(start.time);
    head += "start " + std::to_string(startTime_) + "\n";
    head += "utc-offset " +
            (start.utcOffset ? std::to_string(std::clamp(*start.utcOffset, -kMaxUtcOffset, kMaxUtcOffset))
                             : std::string("none")) +
            "\n";
    head += "seed " + std::to_string(start.seed) + "\n";
    if (!start.language.empty()) head += "language " + start.language + "\n";
    // A file without bytes is written as "-", which keeps it apart from an empty one, written with
    // size 0.
    for (const auto& f : start.files)
        head += "file " + f.name + " " +
                (f.bytes ? std::to_string(f.bytes->size()) + " " + recording::toHex(*f.bytes) : std::string("-")) +
                "\n";
    head += "begin";
    // A recording cut in its header replays nothing: it starts whole or not at all.
    if (head.size() + 1 + kStopLineRoom > limit_)
        return fail("not made: its first lines take " + std::to_string(head.size() + 1) +
                    " bytes, more than the size limit of " + std::to_string(limit_));
    if (::ftruncate(fd_, 0) != 0) return fail("cannot write " + path_ + ": " + std::strerror(errno));
    // begun_ stays false until the header is out, so a failure inside line makes fail empty or
    // remove the file again.
    emptied_ = true;
    line(head, true);
    begun_ = writing();
}

void RecordingWriter::touch(RecordedEvent::Kind kind, Vec2 p) {
    const char* word = kind == RecordedEvent::Kind::Down ? "down" : kind == RecordedEvent::Kind::Move ? "move" : "up";
    line(std::string(word) + " " + recording::exact(p.x) + " " + recording::exact(p.y));
}

void RecordingWriter::back(bool pressed) { line(pressed ? "back down" : "back up"); }
void RecordingWriter::background() { line("background"); }
void RecordingWriter::foreground() { line("foreground"); }
// What the clock takes of a step: nothing of one negative or not a number, and no more than
// is left to the end of 9999, where it holds.
double RecordingWriter::step(double seconds) {
    const double room = std::max(double(kLatestTime - startTime_) - elapsed_, 0.0);
    // NaN fails the > 0 test. With 0.5 s of room left, a step of 2 is recorded as 0.5 and the next
    // as 0.
    seconds = seconds > 0 && std::isfinite(seconds) ? std::min(seconds, room) : 0;
    elapsed_ += seconds;
    return seconds;
}

void RecordingWriter::pass(double seconds) { line("pass " + recording::exact(step(seconds))); }

void RecordingWriter::frame(double seconds) {
    ++frames_;
    line("frame " + std::to_string(frames_) + " " + recording::exact(step(seconds)), true);
}

void RecordingWriter::digest(const RecordingDigest& d) {
    char text[80];
    // At its longest the text takes 55 characters and the NUL, with 20 digits for the frame and 8
    // for each checksum, so 80 is enough.
    std::snprintf(text, sizeof text, "digest %llu tree=%08x save=%08x", static_cast<unsigned long long>(frames_),
                  d.tree, d.save);
    line(text, true);
}

void RecordingWriter::end() {
    line("end", true);
    close();
}

}  // namespace engine
