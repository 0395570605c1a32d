/*
 * Turns the text of a recording into a Recording, one line at a time. readRecordingFile() opens
 * the file and wraps its descriptor in a stream, readRecording() cuts the stream into lines of
 * limited length, and Reader::take() checks each line and stores it. The lines have a fixed order:
 * the format version first, then header lines up to "begin", then events up to an "end" or
 * "stopped" line. The first bad line ends the reading with a message that names its number, and
 * the output then holds just what came before. Text that stops after "begin" without an ending
 * still counts as a recording, cut back to its last frame or digest.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <sstream>
#include <streambuf>
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Recording.h"
#include "RecordingText.h"

namespace engine {

namespace {
using Kind = RecordedEvent::Kind;

// Splits at any run of white space, so a blank line gives an empty list; take() refuses that
// before anything reads the first word.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::optional<uint64_t> count(const std::string& text) {
    // Nineteen digits fit in 64 bits whatever they are, so stoull below cannot throw. Signs,
    // spaces and longer numbers are refused.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(text);
}

std::optional<uint32_t> hex32(const std::string& text, const char* prefix) {
    std::string p(prefix);
    // The prefix and exactly eight lowercase digits, so the value fits 32 bits: "tree=0000001f"
    // gives 31.
    if (text.size() != p.size() + 8 || text.compare(0, p.size(), p) != 0) return std::nullopt;
    std::string digits = text.substr(p.size());
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// Holds the place in the recording between lines: the line number, whether "begin" has come, and
// the clock's advance. It keeps references to the file names and the output, so both must outlive
// it.
class Reader {
public:
    Reader(const std::vector<std::string>& fileNames, Recording& out) : fileNames_(fileNames), out_(out) {}

    // False with a message on a bad line.
    bool take(const std::string& text, std::string& error) {
        // Counted before any check, so lines() names the line that was just refused.
        ++number_;
        auto w = words(text);
        if (number_ == 1) return magic(w, error);
        // The ending is filled by an "end" or "stopped" line, and after that even a blank line is
        // an error.
        if (!out_.ending.empty()) return error = "text after the recording's last line", false;
        if (w.empty()) return error = "an empty line", false;
        return begun_ ? event(w, error) : header(w, error);
    }

    bool begun() const { return begun_; }
    int lines() const { return number_; }

private:
    bool magic(const std::vector<std::string>& w, std::string& error) {
        if (w.size() != 2 || w[0] != recording::kMagic) return error = "not a beefbowl recording", false;
        // Digits beyond 64 bits are still a version number: a far newer one.
        const bool digits = !w[1].empty() && w[1].find_first_not_of("0123456789") == std::string::npos;
        auto v = count(w[1]);
        // The word "x1" and the version 0 are no version at all. A number of twenty digits gives
        // no count but is all digits, so it passes here and is reported as a newer version below.
        if (!digits || (v && *v == 0)) return error = "not a beefbowl recording (no format version)", false;
        if (!v || *v > uint64_t(kRecordingVersion))
            return error = "a recording of format version " + w[1] + ", made by a newer beefbowl; this one reads version " +
                           std::to_string(kRecordingVersion),
                   false;
        return true;
    }

    // Header lines may come in any order before "begin", and a repeated one other than "file"
    // replaces the earlier value. The start time and the file lines are required; the others keep
    // their defaults when left out.
    bool header(const std::vector<std::string>& w, std::string& error) {
        auto& s = out_.start;
        if (w[0] == "start" && w.size() == 2) {
            bool negative = w[1].size() > 1 && w[1][0] == '-';
            auto t = count(negative ? w[1].substr(1) : w[1]);
            // The upper bound also keeps the room left for the clock, worked out in timed(), from
            // going below zero.
            if (!t || negative || *t > uint64_t(kLatestTime))
                return error = "start takes whole seconds since the epoch, up to the end of 9999", false;
            s.time = int64_t(*t);
            haveStart_ = true;
        } else if (w[0] == "utc-offset" && w.size() == 2) {
            if (w[1] == "none") {
                // No offset is kept apart from an offset of 0.
                s.utcOffset.reset();
            } else {
                auto o = recording::number(w[1]);
                // The last test refuses fractions: 3600.5 becomes 3600 as an int and no longer
                // matches. The range is tested first, so the conversion fits.
                if (!o || *o < -kMaxUtcOffset || *o > kMaxUtcOffset || *o != double(int(*o)))
                    return error = "utc-offset takes seconds (at most " + std::to_string(kMaxUtcOffset) +
                                   " either way) or none",
                           false;
                s.utcOffset = int(*o);
            }
        } else if (w[0] == "seed" && w.size() == 2) {
            auto v = count(w[1]);
            // Checked in 64 bits before the cast, which would otherwise drop the upper half
            // unnoticed.
            if (!v || *v > 0xffffffffULL) return error = "seed takes a non-negative 32-bit integer", false;
            s.seed = uint32_t(*v);
        } else if (w[0] == "language" && w.size() == 2) {
            // A tag names a folder of resources: letters only, never a path.
            const bool letters = w[1].size() >= 2 && w[1].size() <= 8 &&
                                 w[1].find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
            if (!letters) return error = "language takes a tag of 2 to 8 lowercase letters", false;
            s.language = w[1];
        } else if (w[0] == "file" && (w.size() == 3 || w.size() == 4)) {
            return file(w, error);
        } else if (w[0] == "begin" && w.size() == 1) {
            if (!haveStart_) return error = "begin before the start time", false;
            // A file that did not exist needs its line too, written with "-", so that absence is
            // stated and not assumed.
            for (const auto& name : fileNames_) {
                if (!carries(name)) return error = "begin before a file line for " + name, false;
            }
            begun_ = true;
        } else {
            return error = "unknown header line '" + w[0] + "'", false;
        }
        return true;
    }

    bool file(const std::vector<std::string>& w, std::string& error) {
        // Each is put back under its name on a replay: only the game's own files, each once.
        if (std::find(fileNames_.begin(), fileNames_.end(), w[1]) == fileNames_.end())
            return error = "file " + w[1] + " is not one of the game's files (" + listed(fileNames_) + ")", false;
        if (carries(w[1])) return error = "file " + w[1] + " a second time", false;
        // Three forms: "file NAME -" is an absent file and stays without bytes, "file NAME 0" is
        // an empty one, and "file NAME 3 616263" carries three bytes.
        RecordedFile f{w[1], std::nullopt};
        if (w.size() == 3 && w[2] == "0") {
            f.bytes = std::string();  // an empty file: its hexadecimal is no word at all
        } else if (w.size() == 3) {
            if (w[2] != "-") return error = "file takes NAME - or NAME SIZE HEX", false;
        } else {
            auto size = count(w[2]);
            f.bytes = recording::fromHex(w[3]);
            // The stated size must equal the number of decoded bytes, so a shortened line is
            // noticed.
            if (!size || !f.bytes || f.bytes->size() != *size)
                return error = "file " + w[1] + ": its bytes do not match its size", false;
        }
        out_.start.files.push_back(std::move(f));
        return true;
    }

    bool point(const std::vector<std::string>& w, RecordedEvent& e) {
        if (w.size() != 3) return false;
        auto x = recording::number(w[1]), y = recording::number(w[2]);
        constexpr double kLargest = std::numeric_limits<float>::max();
        // Converting a double beyond the float range is undefined, so 1e39 is refused here, before
        // the cast.
        if (!x || !y || std::abs(*x) > kLargest || std::abs(*y) > kLargest) return false;
        e.point = Vec2(float(*x), float(*y));
        return true;
    }

    bool event(const std::vector<std::string>& w, std::string& error) {
        RecordedEvent e;
        // Kept with the event so that it can be traced back to its line in the text.
        e.line = number_;
        const std::string& k = w[0];
        if (k == "down" || k == "move" || k == "up") {
            e.kind = k == "down" ? Kind::Down : k == "move" ? Kind::Move : Kind::Up;
            if (!point(w, e)) return error = k + " takes X Y", false;
        } else if (k == "back") {
            if (w.size() != 2 || (w[1] != "down" && w[1] != "up")) return error = "back takes down or up", false;
            e.kind = Kind::Back;
            e.pressed = w[1] == "down";
        } else if ((k == "background" || k == "foreground") && w.size() == 1) {
            e.kind = k == "background" ? Kind::Background : Kind::Foreground;
        } else if (k == "pass" || k == "frame") {
            // timed() and digest() add the event themselves, so these branches return without
            // reaching the push at the end.
            return timed(w, e, error);
        } else if (k == "digest") {
            return digest(w, e, error);
        } else if ((k == "end" && w.size() == 1) || (k == "stopped" && w.size() >= 2)) {
            // The ending is kept outside the event list. For "stopped" the second word is kept,
            // and further words are accepted but not stored.
            out_.ending = k;
            if (k == "stopped") out_.stoppedBy = w[1];
            return true;
        } else {
            return error = "unknown event '" + k + "'", false;
        }
        out_.events.push_back(e);
        return true;
    }

    bool timed(const std::vector<std::string>& w, RecordedEvent& e, std::string& error) {
        bool frame = w[0] == "frame";
        size_t at = frame ? 2 : 1;
        // The size is tested first, so the index is in range. "frame 7 0.016" has its seconds at
        // index 2, "pass 0.5" at index 1.
        auto s = w.size() == at + 1 ? recording::number(w[at]) : std::nullopt;
        if (!s || *s < 0) return error = frame ? "frame takes N SECONDS" : "pass takes SECONDS", false;
        // The clock holds at the end of 9999; a recording that goes past it was not made here.
        // (a second's slack: the clock's last step is what was left of its room, in floating point)
        elapsed_ += *s;
        if (elapsed_ > double(kLatestTime - out_.start.time) + 1)
            return error = "the clock would pass the end of the year 9999", false;
        e.seconds = *s;
        e.kind = frame ? Kind::Frame : Kind::Pass;
        if (frame) {
            auto n = count(w[1]);
            // Frames are numbered from 1 without gaps: after frame 41 only frame 42 is accepted,
            // so a lost or doubled line shows at once.
            if (!n || *n != out_.frames + 1)
                return error = "frame " + w[1] + " where frame " + std::to_string(out_.frames + 1) + " was due", false;
            e.frame = out_.frames = *n;
        }
        out_.events.push_back(e);
        return true;
    }

    bool digest(const std::vector<std::string>& w, RecordedEvent& e, std::string& error) {
        auto n = w.size() == 4 ? count(w[1]) : std::nullopt;
        auto tree = w.size() == 4 ? hex32(w[2], "tree=") : std::nullopt;
        auto save = w.size() == 4 ? hex32(w[3], "save=") : std::nullopt;
        if (!n || !tree || !save) return error = "digest takes N tree=HEX8 save=HEX8", false;
        // A digest describes the state after the latest frame, so after frame 60 it must name 60.
        // Before the first frame, only a digest of frame 0 fits.
        if (*n != out_.frames) return error = "a digest of frame " + w[1] + " after frame " + std::to_string(out_.frames), false;
        e.kind = Kind::Digest;
        e.frame = *n;
        e.digest = {*tree, *save};
        out_.events.push_back(e);
        return true;
    }

    bool carries(const std::string& name) const {
        return std::any_of(out_.start.files.begin(), out_.start.files.end(),
                           [&](const RecordedFile& f) { return f.name == name; });
    }

    const std::vector<std::string>& fileNames_;
    Recording& out_;
    int number_ = 0;
    bool begun_ = false, haveStart_ = false;
    double elapsed_ = 0;  // the clock's advance so far
};

// Unfinished is text at the end of the input without a newline; End means that nothing was left at
// all.
enum class LineRead { Line, Unfinished, End, TooLong };

// The next line without its newline; never holds more than `longest` characters.
LineRead readLine(std::istream& in, std::string& line, size_t longest) {
    line.clear();
    char chunk[4096];
    while (true) {
        // Takes up to 4095 characters and leaves the newline in the stream. On an empty line it
        // takes nothing and sets the fail bit, which must be cleared before the stream can be used
        // again.
        in.get(chunk, sizeof chunk, '\n');
        line.append(chunk, static_cast<size_t>(in.gcount()));
        // Tested after each chunk, so an endless line is given up early instead of filling the
        // memory.
        if (line.size() > longest) return LineRead::TooLong;
        if (in.eof()) return line.empty() ? LineRead::End : LineRead::Unfinished;
        if (in.fail()) in.clear();  // nothing before the newline
        // If neither the newline nor the end comes next, the line is longer than the chunk and the
        // next round appends to it.
        if (in.peek() == '\n') {
            in.ignore();
            return LineRead::Line;
        }
        // Reached when the text ends exactly with a full chunk: get() stopped at its own limit,
        // and it is the peek that finds the end.
        if (in.eof()) return LineRead::Unfinished;
    }
}

// An input stream over a descriptor, read in blocks, and no further than `limit` bytes even
// when the file grows while it is read.
class DescriptorBuffer : public std::streambuf {
public:
    // Takes over the descriptor, which the destructor closes; the caller must not close it too.
    DescriptorBuffer(int fd, uint64_t limit) : fd_(fd), left_(limit) {}
    ~DescriptorBuffer() override { ::close(fd_); }
    int error() const { return error_; }

protected:
    int_type underflow() override {
        if (left_ == 0) {
            // With the limit used up, one more byte tells the cases apart: a file of exactly the
            // limit ends normally, a longer one is reported as EFBIG.
            char probe;
            if (::read(fd_, &probe, 1) == 1) error_ = EFBIG;
            return traits_type::eof();
        }
        ssize_t n;
        do n = ::read(fd_, buffer_, std::min<uint64_t>(sizeof buffer_, left_));
        while (n < 0 && errno == EINTR);
        // The stream shows a failed read as a plain end of input, so the cause is kept for the
        // caller to ask after reading.
        if (n < 0) error_ = errno;
        if (n <= 0) return traits_type::eof();
        left_ -= uint64_t(n);
        setg(buffer_, buffer_, buffer_ + n);
        // Through to_int_type, so that a byte of 0xff is not taken for the end of the input.
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    // error_ holds an errno value, or 0 while nothing has failed.
    int fd_, error_ = 0;
    uint64_t left_;
    char buffer_[64 * 1024];
};
}  // namespace

bool readRecording(std::istream& in, const std::vector<std::string>& fileNames, Recording& out, std::string& error) {
    // Cleared first, so nothing from an earlier use of the same object is mixed in.
    out = Recording{};
    Reader reader(fileNames, out);
    std::string text;
    bool cut = false;
    for (LineRead read; (read = readLine(in, text, kMaxRecordingLine)) != LineRead::End;) {
        if (read == LineRead::TooLong) {
            // This line did not reach take() and is not counted yet, hence the one added; a line
            // refused by take() has been counted already.
            error = "line " + std::to_string(reader.lines() + 1) + ": longer than any line of a recording (" +
                    std::to_string(kMaxRecordingLine) + " bytes)";
            return false;
        }
        // A last line without its newline was being written when the run stopped.
        if (read == LineRead::Unfinished) {
            // The partial line is not parsed even if it looks complete: an "end" without its
            // newline leaves the recording cut off.
            cut = true;
            break;
        }
        if (!reader.take(text, error)) {
            error = "line " + std::to_string(reader.lines()) + ": " + error;
            return false;
        }
    }
    // A single line without a newline is not an empty file; it falls through to the header message
    // below.
    if (reader.lines() == 0 && !cut) return error = "line 1: an empty file, not a beefbowl recording", false;
    if (!reader.begun()) {
        error = "line " + std::to_string(reader.lines() + 1) + ": the recording stops in its header";
        return false;
    }
    if (out.ending.empty()) {
        // Cut off: what was delivered after the last complete frame never ran.
        out.ending = "cut off";
        // With frame 9, down, up at the end, the last two are dropped and frame 9 stays. A digest
        // stays as well, since it describes a frame that ran.
        while (!out.events.empty() && out.events.back().kind != Kind::Frame && out.events.back().kind != Kind::Digest)
            out.events.pop_back();
    }
    return true;
}

bool readRecordingFile(const std::string& path, const std::vector<std::string>& fileNames, Recording& out,
                       std::string& error) {
    int fd = FileUtils::openRegularFile(path, ReadLimit::kRecording);
    if (fd < 0) {
        error = "cannot read " + path + ": " +
                (errno == EFBIG ? "larger than any recording (" + std::to_string(ReadLimit::kRecording) + " bytes)"
                                : std::string(errno == EINVAL ? "not a regular file" : std::strerror(errno)));
        return false;
    }
    // Declared before the stream, so it is destroyed after it; on each return from here on, its
    // destructor closes the descriptor.
    DescriptorBuffer buffer(fd, ReadLimit::kRecording);
    std::istream in(&buffer);
    const bool read = readRecording(in, fileNames, out, error);
    // A read that failed, or a file grown past the limit, ends the text early: that, not what it cut.
    if (buffer.error() != 0) return error = "cannot read " + path + ": " + std::strerror(buffer.error()), false;
    if (!read) return error = path + " " + error, false;
    return true;
}

}  // namespace engine
