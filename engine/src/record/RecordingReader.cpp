#include <cstdint>
#include <istream>
#include <sstream>
#include "engine/Recording.h"
#include "RecordingText.h"

namespace engine {

namespace {
using Kind = RecordedEvent::Kind;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::optional<uint64_t> count(const std::string& text) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(text);
}

std::optional<uint32_t> hex32(const std::string& text, const char* prefix) {
    std::string p(prefix);
    if (text.size() != p.size() + 8 || text.compare(0, p.size(), p) != 0) return std::nullopt;
    std::string digits = text.substr(p.size());
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

// A file is put back into the data folder under its name: a plain name, nothing that walks.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

class Reader {
public:
    explicit Reader(Recording& out) : out_(out) {}

    // False with a message on a bad line.
    bool take(const std::string& text, std::string& error) {
        ++number_;
        auto w = words(text);
        if (number_ == 1) return magic(w, error);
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
        if (!digits || (v && *v == 0)) return error = "not a beefbowl recording (no format version)", false;
        if (!v || *v > uint64_t(kRecordingVersion))
            return error = "a recording of format version " + w[1] + ", made by a newer beefbowl; this one reads version " +
                           std::to_string(kRecordingVersion),
                   false;
        return true;
    }

    bool header(const std::vector<std::string>& w, std::string& error) {
        auto& s = out_.start;
        if (w[0] == "start" && w.size() == 2) {
            bool negative = w[1].size() > 1 && w[1][0] == '-';
            auto t = count(negative ? w[1].substr(1) : w[1]);
            if (!t || *t > uint64_t(INT64_MAX)) return error = "start takes whole seconds since the epoch", false;
            s.time = negative ? -int64_t(*t) : int64_t(*t);
            haveStart_ = true;
        } else if (w[0] == "utc-offset" && w.size() == 2) {
            if (w[1] == "none") {
                s.utcOffset.reset();
            } else {
                auto o = recording::number(w[1]);
                if (!o || *o < -86400 || *o > 86400 || *o != double(int(*o)))
                    return error = "utc-offset takes seconds or none", false;
                s.utcOffset = int(*o);
            }
        } else if (w[0] == "seed" && w.size() == 2) {
            auto v = count(w[1]);
            if (!v || *v > 0xffffffffULL) return error = "seed takes a non-negative 32-bit integer", false;
            s.seed = uint32_t(*v);
        } else if (w[0] == "file" && (w.size() == 3 || w.size() == 4)) {
            return file(w, error);
        } else if (w[0] == "begin" && w.size() == 1) {
            if (!haveStart_) return error = "begin before the start time", false;
            begun_ = true;
        } else {
            return error = "unknown header line '" + w[0] + "'", false;
        }
        return true;
    }

    bool file(const std::vector<std::string>& w, std::string& error) {
        if (!plainName(w[1])) return error = "file takes a plain file name", false;
        RecordedFile f{w[1], std::nullopt};
        if (w.size() == 3) {
            if (w[2] != "-") return error = "file takes NAME - or NAME SIZE HEX", false;
        } else {
            auto size = count(w[2]);
            f.bytes = recording::fromHex(w[3]);
            if (!size || !f.bytes || f.bytes->size() != *size)
                return error = "file " + w[1] + ": its bytes do not match its size", false;
        }
        out_.start.files.push_back(std::move(f));
        return true;
    }

    bool point(const std::vector<std::string>& w, RecordedEvent& e) {
        if (w.size() != 3) return false;
        auto x = recording::number(w[1]), y = recording::number(w[2]);
        if (!x || !y) return false;
        e.point = Vec2(float(*x), float(*y));
        return true;
    }

    bool event(const std::vector<std::string>& w, std::string& error) {
        RecordedEvent e;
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
            return timed(w, e, error);
        } else if (k == "digest") {
            return digest(w, e, error);
        } else if ((k == "end" && w.size() == 1) || (k == "stopped" && w.size() >= 2)) {
            out_.ending = k;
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
        auto s = w.size() == at + 1 ? recording::number(w[at]) : std::nullopt;
        if (!s || *s < 0) return error = frame ? "frame takes N SECONDS" : "pass takes SECONDS", false;
        e.seconds = *s;
        e.kind = frame ? Kind::Frame : Kind::Pass;
        if (frame) {
            auto n = count(w[1]);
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
        if (*n != out_.frames) return error = "a digest of frame " + w[1] + " after frame " + std::to_string(out_.frames), false;
        e.kind = Kind::Digest;
        e.frame = *n;
        e.digest = {*tree, *save};
        out_.events.push_back(e);
        return true;
    }

    Recording& out_;
    int number_ = 0;
    bool begun_ = false, haveStart_ = false;
};
}  // namespace

bool readRecording(std::istream& in, Recording& out, std::string& error) {
    out = Recording{};
    Reader reader(out);
    std::string text;
    bool cut = false;
    while (std::getline(in, text)) {
        // A last line without its newline was being written when the run stopped.
        if (in.eof()) {
            cut = true;
            break;
        }
        if (!reader.take(text, error)) {
            error = "line " + std::to_string(reader.lines()) + ": " + error;
            return false;
        }
    }
    if (reader.lines() == 0 && !cut) return error = "line 1: an empty file, not a beefbowl recording", false;
    if (!reader.begun()) {
        error = "line " + std::to_string(reader.lines() + 1) + ": the recording stops in its header";
        return false;
    }
    if (out.ending.empty()) {
        // Cut off: what was delivered after the last complete frame never ran.
        out.ending = "cut off";
        while (!out.events.empty() && out.events.back().kind != Kind::Frame && out.events.back().kind != Kind::Digest)
            out.events.pop_back();
    }
    return true;
}

}  // namespace engine
