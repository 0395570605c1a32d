/*
 * Writes a run to a text file while it happens, one line per input, pass, frame or digest, and
 * computes the checksums that a digest holds. begin comes first with the header and end closes the
 * file; the lines go through one method that enforces the size limit. Once the file is closed, by
 * end or by the limit, further calls write nothing, so callers need not ask whether it is still
 * open. Flushing at each frame and digest leaves a readable file if the program dies.
 */
#include "engine/Recording.h"

#include <zlib.h>
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TreeDump.h"
#include "RecordingText.h"

namespace engine {

namespace {
// Room kept for the line that says the recording stopped.
constexpr uint64_t kStopLineRoom = 64;

uint32_t crc(const std::string& bytes) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                       static_cast<uInt>(bytes.size())));
}
}  // namespace

RecordingDigest digestRun(const std::string& savePath) {
    auto& files = Director::getInstance()->getFileUtils();
    // A save file that does not exist, or gives no data, counts as empty, so a digest can be taken
    // before the first save.
    auto save = files.isFileExist(savePath) ? files.getDataFromFile(savePath) : std::nullopt;
    return {crc(dumpTree(Director::getInstance()->getRunningScene())), crc(save.value_or(std::string()))};
}

std::unique_ptr<RecordingWriter> RecordingWriter::create(const std::string& path, uint64_t limitBytes,
                                                         std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write the recording " + path;
        return nullptr;
    }
    return std::unique_ptr<RecordingWriter>(new RecordingWriter(f, path, limitBytes));
}

RecordingWriter::RecordingWriter(std::FILE* file, std::string path, uint64_t limitBytes)
    : file_(file), path_(std::move(path)), limit_(limitBytes) {}

RecordingWriter::~RecordingWriter() { close(); }

// May be called twice: end closes the file and the destructor comes here again.
void RecordingWriter::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void RecordingWriter::line(const std::string& text, bool flush) {
    if (!file_) return;
    // Room for the stop line stays free at every write. With a limit of 1000 and 900 bytes
    // written, a text of 35 fits (900 + 35 + 1 + 64 = 1000) and one of 36 ends the recording. The
    // stop line needs at most 40 bytes of the 64.
    if (written_ + text.size() + 1 + kStopLineRoom > limit_) {
        std::fprintf(file_, "stopped size-limit %llu\n", static_cast<unsigned long long>(limit_));
        close();
        logWarning("recording stopped: %s reached its size limit of %llu bytes", path_.c_str(),
                   static_cast<unsigned long long>(limit_));
        return;
    }
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    written_ += text.size() + 1;
    if (flush) std::fflush(file_);
}

// The reader wants the format line first and `start` before `begin`. Only the last line flushes,
// so the header goes out together.
void RecordingWriter::begin(const RecordingStart& start) {
    line(std::string(recording::kMagic) + " " + std::to_string(kRecordingVersion));
    line("start " + std::to_string(start.time));
    line("utc-offset " + (start.utcOffset ? std::to_string(*start.utcOffset) : std::string("none")));
    line("seed " + std::to_string(start.seed));
    for (const auto& f : start.files)
        line("file " + f.name + " " +
             (f.bytes ? std::to_string(f.bytes->size()) + " " + recording::toHex(*f.bytes) : std::string("-")));
    line("begin", true);
}

void RecordingWriter::touch(RecordedEvent::Kind kind, Vec2 p) {
    const char* word = kind == RecordedEvent::Kind::Down ? "down" : kind == RecordedEvent::Kind::Move ? "move" : "up";
    line(std::string(word) + " " + recording::exact(p.x) + " " + recording::exact(p.y));
}

void RecordingWriter::back(bool pressed) { line(pressed ? "back down" : "back up"); }
void RecordingWriter::background() { line("background"); }
void RecordingWriter::foreground() { line("foreground"); }
void RecordingWriter::pass(double seconds) { line("pass " + recording::exact(seconds)); }

void RecordingWriter::frame(double seconds) {
    // Raised before writing, since the reader takes only the next number up; digest then repeats
    // it for the same frame.
    ++frames_;
    line("frame " + std::to_string(frames_) + " " + recording::exact(seconds), true);
}

void RecordingWriter::digest(const RecordingDigest& d) {
    char text[80];
    // %08x pads to the eight digits the reader asks for. The longest line has 55 characters, so
    // the buffer holds it.
    std::snprintf(text, sizeof text, "digest %llu tree=%08x save=%08x", static_cast<unsigned long long>(frames_),
                  d.tree, d.save);
    line(text, true);
}

void RecordingWriter::end() {
    line("end", true);
    close();
}

}  // namespace engine
