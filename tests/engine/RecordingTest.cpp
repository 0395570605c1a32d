/*
 * Tests the recording writer and reader against each other and against hand-made text. Writing
 * goes through create(), begin(), events such as touch() and frame(), then end(); the result is
 * read back with kFiles as the list of file names a recording may, and must, carry. Refusals are
 * checked by the start of their message, which names the offending line. Further tests replace the
 * writer's system calls, or point reader and writer at FIFOs, links and devices, to check what a
 * failure leaves on disk. Files made here get fixed names in the temporary folder, so leftovers of
 * an earlier run can matter.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Recording.h"

using engine::RecordedEvent;
using engine::Recording;
using engine::RecordingStart;
using engine::RecordingWriter;
using Kind = RecordedEvent::Kind;

namespace {

// The name is the same on each run, so a test that checks for a missing file, or calls mkfifo, has
// to remove the old one first.
std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("beefbowl-recording-test-" + name)).string();
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files these recordings carry: the game's own list is the desktop's.
const std::vector<std::string> kFiles{"data.plist", "UserDefault.plist"};

// Parses from memory, so a test can cut or damage the text freely without a file. On refusal the
// result is false and error holds the message.
bool read(const std::string& text, Recording& out, std::string& error) {
    std::istringstream in(text);
    return engine::readRecording(in, kFiles, out, error);
}

// A short run: the start, two files (one absent), input of every kind and three frames.
std::string writeSample(const std::string& path, uint64_t limit = 1 << 20) {
    std::string error;
    // An ASSERT here would not compile, because it returns without a value and this function
    // returns a string. So a failed create() is only reported before the next line uses w.
    auto w = RecordingWriter::create(path, limit, error);
    EXPECT_TRUE(w) << error;
    // The explicit length of 6 matters: the literal holds a zero byte after "<a>", where a plain
    // conversion would stop at 3 bytes. The newline and the 0xff byte check that file contents
    // can't break the line format.
    w->begin({1767225600, 32400, 7, {{"data.plist", std::string("<a>\0\n\xff", 6)}, {"UserDefault.plist", std::nullopt}}, "en"});
    // 0.1f and 1135.9f have no exact binary form, so a writer that rounded to a few decimals would
    // be caught by the exact comparisons on reading.
    w->touch(Kind::Down, {0.1f, 1135.9f});
    w->frame(1.0 / 60);
    w->touch(Kind::Move, {-3.25f, 1e-7f});
    w->touch(Kind::Up, {320, 568});
    w->back(true);
    w->back(false);
    w->frame(0.0166015625123);
    w->background();
    w->pass(1.0 / 3);
    w->foreground();
    w->frame(0);
    // The digest is given no frame number; it belongs to the frame written last, the third, and
    // the reader must report it so.
    w->digest({0xdeadbeef, 0x01234567});
    w->end();
    // The writer still exists at this point, so end() must already have put all of its text into
    // the file.
    return slurp(path);
}

}  // namespace

// Compares the sample field by field with what writeSample() put in, including the order of
// events, so the indexes used below are positions in that sequence.
TEST(Recording, ReadsBackBitForBit) {
    std::string path = tempPath("roundtrip");
    std::string text = writeSample(path);
    Recording r;
    std::string error;
    ASSERT_TRUE(read(text, r, error)) << error;
    EXPECT_EQ(r.start.time, 1767225600);
    EXPECT_EQ(r.start.utcOffset, 32400);
    EXPECT_EQ(r.start.seed, 7u);
    EXPECT_EQ(r.start.language, "en");
    ASSERT_EQ(r.start.files.size(), 2u);
    EXPECT_EQ(r.start.files[0].bytes, std::string("<a>\0\n\xff", 6));
    EXPECT_FALSE(r.start.files[1].bytes);
    EXPECT_EQ(r.ending, "end");
    // Three, although the sample also holds a pass() step: passed time is an event of its own and
    // doesn't count as a frame.
    EXPECT_EQ(r.frames, 3u);
    std::vector<Kind> kinds;
    for (const auto& e : r.events) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Down, Kind::Frame, Kind::Move, Kind::Up, Kind::Back, Kind::Back,
                                        Kind::Frame, Kind::Background, Kind::Pass, Kind::Foreground, Kind::Frame,
                                        Kind::Digest}));
    // Exact, not near: a replay must hand the game the very same numbers.
    EXPECT_EQ(r.events[0].point.x, 0.1f);
    EXPECT_EQ(r.events[0].point.y, 1135.9f);
    EXPECT_EQ(r.events[1].seconds, 1.0 / 60);
    EXPECT_EQ(r.events[2].point.y, 1e-7f);
    EXPECT_TRUE(r.events[4].pressed);
    EXPECT_FALSE(r.events[5].pressed);
    EXPECT_EQ(r.events[6].seconds, 0.0166015625123);
    EXPECT_EQ(r.events[8].seconds, 1.0 / 3);
    EXPECT_EQ(r.events[11].frame, 3u);
    EXPECT_EQ(r.events[11].digest, (engine::RecordingDigest{0xdeadbeef, 0x01234567}));
    std::filesystem::remove(path);
}

// Each case is one broken text with the message it must give. The line number in the message is
// part of the check, so adding a line to a case moves the expected number too.
TEST(Recording, RefusesDamagedAndForeignFilesNamingTheLine) {
    const std::string files = "file data.plist -\nfile UserDefault.plist -\n";
    const std::string head = "beefbowl-recording 1\nstart 100\nutc-offset none\nseed 1\n" + files + "begin\n";
    struct Case {
        std::string text, error;
    } cases[] = {
        {"", "line 1: an empty file"},
        {"<?xml version=\"1.0\"?>\n", "line 1: not a beefbowl recording"},
        {"beefbowl-recording x\n", "line 1: not a beefbowl recording"},
        {"beefbowl-recording 3\nstart 100\nbegin\nframe 1 0x1p-6\nend\n",
         "line 1: a recording of format version 3, made by a newer beefbowl; this one reads version 2"},
        {"beefbowl-recording 18446744073709551616\nstart 100\nbegin\n",
         "line 1: a recording of format version 18446744073709551616, made by a newer beefbowl; this one reads "
         "version 2"},
        {"beefbowl-recording 0\n", "line 1: not a beefbowl recording (no format version)"},
        {"beefbowl-recording 1\nseed 1\nbegin\n", "line 3: begin before the start time"},
        {"beefbowl-recording 1\nstart 100\nfile ../data.plist -\nbegin\n", "line 3: file ../data.plist is not one of the game's files (data.plist, UserDefault.plist)"},
        {"beefbowl-recording 1\nstart 100\nfile data.plist 3 4142\nbegin\n", "line 3: file data.plist: its bytes"},
        {"beefbowl-recording 1\nstart 100\nfile data.plist 1 zz\nbegin\n", "line 3: file data.plist: its bytes"},
        {"beefbowl-recording 1\nstart 100\nseed -4\nbegin\n", "line 3: seed takes"},
        {"beefbowl-recording 2\nstart 100\nlanguage ../en\nbegin\n", "line 3: language takes a tag"},
        {"beefbowl-recording 2\nstart 100\nlanguage EN\nbegin\n", "line 3: language takes a tag"},
        {"beefbowl-recording 2\nstart 100\nlanguage e\nbegin\n", "line 3: language takes a tag"},
        {"beefbowl-recording 1\nstart 100\nwhatever\n", "line 3: unknown header line 'whatever'"},
        {"beefbowl-recording 1\nstart 100\n", "line 3: the recording stops in its header"},
        {head + "frame 1 0x1p-6\nframe 3 0x1p-6\n", "line 9: frame 3 where frame 2 was due"},
        {head + "frame 1 abc\n", "line 8: frame takes N SECONDS"},
        {head + "frame 1 -0.5\n", "line 8: frame takes N SECONDS"},
        {head + "frame 1 inf\n", "line 8: frame takes N SECONDS"},
        {head + "down 1\n", "line 8: down takes X Y"},
        {head + "move 1 nan\n", "line 8: move takes X Y"},
        {head + "move 1 1e300\n", "line 8: move takes X Y"},
        {head + "back sideways\n", "line 8: back takes down or up"},
        {head + "jump 1 2\n", "line 8: unknown event 'jump'"},
        {head + "\n", "line 8: an empty line"},
        {head + "frame 1 0\ndigest 2 tree=00000000 save=00000000\n", "line 9: a digest of frame 2 after frame 1"},
        {head + "frame 1 0\ndigest 1 tree=0 save=00000000\n", "line 9: digest takes"},
        {head + "frame 1 0\nend\nframe 2 0\n", "line 10: text after the recording's last line"},
    };
    for (const auto& c : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(read(c.text, r, error)) << c.text;
        // rfind with position 0 matches only at the very start, so a case may give just the
        // opening of a message and leave out its tail.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for:\n" << c.text << "got: " << error;
    }
}

// A run killed while writing: every cut of a recording reads as far as its last whole frame.
TEST(Recording, ACutOffRecordingEndsAtItsLastCompleteFrame) {
    std::string path = tempPath("cut");
    std::string text = writeSample(path);
    // The 6 is the length of "begin\n", so the first cut keeps the whole header and no event.
    // Shorter cuts would stop inside the header, which is refused rather than read.
    const size_t body = text.find("begin\n") + 6;
    // The longest cut still lacks the last character of the digest line. No cut contains "end", so
    // each must read with the ending "cut off".
    for (size_t cut = body; cut < text.find("\nend\n"); ++cut) {
        Recording r;
        std::string error;
        ASSERT_TRUE(read(text.substr(0, cut), r, error)) << error << " at " << cut;
        EXPECT_EQ(r.ending, "cut off");
        // The whole lines before the cut that say "frame": what the replay must still run.
        std::string whole = text.substr(0, text.rfind('\n', cut - 1) + 1);
        uint64_t frames = 0;
        // The leading newline makes the match start at a line, and the newline after "begin"
        // serves the first event. A cut in the middle of "frame 2 ..." leaves only "frame 1 ..."
        // in whole, so one frame is expected.
        for (size_t at = whole.find("\nframe "); at != std::string::npos; at = whole.find("\nframe ", at + 1)) ++frames;
        EXPECT_EQ(r.frames, frames) << "cut at " << cut;
        // Input after the last complete frame never reached a frame: it is not replayed.
        if (!r.events.empty()) {
            // A digest may follow the last frame because it describes that frame; a touch or back
            // event there would still be waiting for the next one.
            EXPECT_TRUE(r.events.back().kind == Kind::Frame || r.events.back().kind == Kind::Digest);
        }
    }
    std::filesystem::remove(path);
}

// Writes far more than the limit allows and checks that the file closes with a line giving the
// reason, stays within the limit and can still be read.
TEST(Recording, StopsAtItsSizeLimitSayingSo) {
    std::string path = tempPath("limit");
    std::string error;
    auto w = RecordingWriter::create(path, 400, error);
    ASSERT_TRUE(w) << error;
    w->begin({100, std::nullopt, 1, {{"data.plist", std::nullopt}, {"UserDefault.plist", std::nullopt}}, ""});
    // 400 bytes over 100 rounds would leave 4 bytes for a down line and a frame line together, so
    // the writer has to stop well before the loop is done. The later calls must be harmless.
    for (int i = 0; i < 100; ++i) {
        w->touch(Kind::Down, {1, 2});
        w->frame(1.0 / 60);
    }
    EXPECT_FALSE(w->writing());
    w->end();  // nothing after the stop
    std::string text = slurp(path);
    // The "stopped" line counts towards the limit as well, so the writer has to keep room for it
    // before it accepts another event.
    EXPECT_LE(text.size(), 400u);
    EXPECT_NE(text.find("\nstopped size-limit 400\n"), std::string::npos);
    EXPECT_EQ(text.find("\nend\n"), std::string::npos);
    Recording r;
    ASSERT_TRUE(read(text, r, error)) << error;
    EXPECT_EQ(r.ending, "stopped");
    EXPECT_GT(r.frames, 3u);
    std::filesystem::remove(path);
}

// The folder doesn't exist, so create() itself must fail, before begin(), and its message must
// contain the path it was given.
TEST(Recording, AFileThatCannotBeWrittenSaysWhich) {
    std::string error;
    EXPECT_FALSE(RecordingWriter::create("/nonexistent-dir/x.rec", 1000, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.rec"), std::string::npos);
}

namespace {

// Lists both names from kFiles as absent instead of leaving them out, because the reader refuses a
// recording that lacks a file line for one of them.
RecordingStart noFiles(int64_t time = 100) {
    return {time, std::nullopt, 1, {{"data.plist", std::nullopt}, {"UserDefault.plist", std::nullopt}}, ""};
}

// A stream of one endless line that counts what was taken from it.
class EndlessLine : public std::streambuf {
public:
    // Grows by a whole block of 65536 bytes at each refill, so it can run ahead of what the reader
    // has consumed by up to one block.
    uint64_t handedOut = 0;

protected:
    int_type underflow() override {
        // The end comes after 32768 blocks. It lets a reader that takes in the whole line finish
        // and fail the test's bound instead of running forever.
        if (handedOut >= (2ull << 30)) return traits_type::eof();  // 2 GB in all
        std::fill(std::begin(block_), std::end(block_), 'a');
        // The block is filled with 'a' and holds no newline, so the line never ends. The pointers
        // must be set before returning, since the stream reads the following characters from them.
        setg(block_, block_, block_ + sizeof block_);
        handedOut += sizeof block_;
        return 'a';
    }

private:
    char block_[1 << 16];
};

}  // namespace

// A recording's files are put back into the data folder by their names: only the game's own,
// each once, and every one of them said, so a replay never plays on a save it did not carry.
TEST(Recording, CarriesOnlyTheGamesOwnFilesEachOnce) {
    const std::string start = "beefbowl-recording 1\nstart 100\n";
    struct Case {
        std::string files, error;
    } cases[] = {
        {"file data.plist -\nfile beefbowl.log 2 6869\nfile UserDefault.plist -\n",
         "line 4: file beefbowl.log is not one of the game's files (data.plist, UserDefault.plist)"},
        {"file window.txt -\n", "line 3: file window.txt is not one of the game's files"},
        {"file DATA.PLIST -\n", "line 3: file DATA.PLIST is not one of the game's files"},
        {"file data.plist -\nfile data.plist 1 41\n", "line 4: file data.plist a second time"},
        {"file UserDefault.plist -\n", "line 4: begin before a file line for data.plist"},
        {"", "line 3: begin before a file line for data.plist"},
    };
    for (const auto& c : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(read(start + c.files + "begin\nend\n", r, error)) << c.files;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for:\n" << c.files << "got: " << error;
    }
}

// The clock holds from 1970 to the end of 9999: a recording that starts or steps outside is
// refused by its line, a step of 10^19 s among them.
TEST(Recording, TheClockStaysBetween1970AndTheEndOf9999) {
    const std::string files = "file data.plist -\nfile UserDefault.plist -\n";
    auto recording = [&](const std::string& start, const std::string& offset, const std::string& events) {
        return "beefbowl-recording 1\nstart " + start + "\nutc-offset " + offset + "\n" + files + "begin\n" + events +
               "end\n";
    };
    const std::string last = std::to_string(engine::kLatestTime);
    struct Case {
        std::string text, error;  // no error: it reads
    } cases[] = {
        {recording("0", "none", "frame 1 0x1p-6\n"), ""},
        {recording(last, "none", "frame 1 0\n"), ""},
        {recording(std::to_string(engine::kLatestTime - 10), "none", "pass 5\nframe 1 5\n"), ""},
        {recording("-1", "none", ""), "line 2: start takes whole seconds since the epoch, up to the end of 9999"},
        {recording(std::to_string(engine::kLatestTime + 1), "none", ""), "line 2: start takes whole seconds"},
        {recording("9223372036854775807", "none", ""), "line 2: start takes whole seconds"},
        {recording("100", "none", "frame 1 1e19\n"), "line 7: the clock would pass the end of the year 9999"},
        {recording(std::to_string(engine::kLatestTime - 10), "none", "pass 5\nframe 1 7\n"),
         "line 8: the clock would pass the end"},
        {recording("100", "none", "pass 1.7e308\n"), "line 7: the clock would pass the end"},
        {recording("100", "89999", ""), ""},
        {recording("100", "-89999", ""), ""},
        {recording("100", "90000", ""), "line 3: utc-offset takes seconds (at most 89999 either way) or none"},
        {recording("100", "-90000", ""), "line 3: utc-offset takes seconds"},
    };
    for (const auto& c : cases) {
        Recording r;
        std::string error;
        // One check for both outcomes: reading must succeed exactly when the case names no error.
        EXPECT_EQ(read(c.text, r, error), c.error.empty()) << c.text << error;
        if (!c.error.empty()) { EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for:\n" << c.text << "got: " << error; }
    }
}

// Whatever a host hands the writer, the reader takes what it wrote, or no recording was made
// and no file is left: the two ends agree on every file the writer can produce.
TEST(Recording, TheReaderTakesEveryRecordingTheWriterMakes) {
    std::string allBytes;
    // The counter is an int because a char could not reach 256 and the loop would not end. The
    // result includes zero, newline and space, which the text format has to carry.
    for (int b = 0; b < 256; ++b) allBytes += char(b);
    const std::string largest(engine::kMaxRecordedFileBytes, '\xfe');
    struct Case {
        const char* what;
        RecordingStart start;
        uint64_t limit;
        // The reader refuses steps that are negative, not finite or too long for the clock, so the
        // writer can't pass such values on as they are. The test asks only that the result reads,
        // not which number is written.
        std::vector<double> steps;
        // Differs from start.time where the writer has to move it into range: -5 comes back as 0
        // and INT64_MAX as kLatestTime. The offset is limited in the same way, from 200000 to
        // kMaxUtcOffset.
        int64_t time;                    // read back
        std::optional<int> offset;       // read back
        // False where the limit can't hold the first lines. The two cases at 167 and 166 bytes
        // mark the exact edge, so a change to the header's text moves both.
        bool made = true;
    } cases[] = {
        {"TZ=XXX+24:30", {100, -88200, 1, {}, ""}, 1 << 20, {1.0 / 60}, 100, -88200},
        {"a zone file's offset beyond a day", {100, 200000, 1, {}, ""}, 1 << 20, {1.0 / 60}, 100, engine::kMaxUtcOffset},
        {"the least int offset", {100, INT32_MIN, 1, {}, ""}, 1 << 20, {}, 100, -engine::kMaxUtcOffset},
        {"a start before 1970", {-5, 0, 1, {}, ""}, 1 << 20, {1}, 0, 0},
        {"a start past 9999", {INT64_MAX, 0, 1, {}, ""}, 1 << 20, {1.0 / 60, 1.0 / 60, 5}, engine::kLatestTime, 0},
        {"steps of 10^19 s, below zero, not a number", {100, 0, 0xffffffffu, {}, ""}, 1 << 20,
         {1e19, -1, std::nan(""), INFINITY, 1e19}, 100, 0},
        {"every byte, an empty file", {100, 0, 0, {{"data.plist", allBytes}, {"UserDefault.plist", ""}}, ""}, 1 << 20,
         {0}, 100, 0},
        {"the largest file a recording carries", {100, 0, 1, {{"data.plist", largest}}, ""}, 64 << 20, {0}, 100, 0},
        {"a limit just fitting the first lines", {100, std::nullopt, 1, {}, ""}, 167, {1.0 / 60, 1.0 / 60}, 100,
         std::nullopt},
        {"a limit a byte short of them", {100, std::nullopt, 1, {}, ""}, 166, {}, 0, {}, false},
        {"a limit below the first lines", {100, std::nullopt, 1, {{"data.plist", allBytes}}, ""}, 400, {}, 0, {}, false},
        {"a limit of one byte", {100, std::nullopt, 1, {}, ""}, 1, {}, 0, {}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& name : kFiles) {
            bool listed = std::any_of(c.start.files.begin(), c.start.files.end(),
                                      [&](const engine::RecordedFile& f) { return f.name == name; });
            // Completes the list so that a case names only the files it cares about. This is why
            // the loop takes the cases by non-const reference.
            if (!listed) c.start.files.push_back({name, std::nullopt});
        }
        const std::string path = tempPath("agree");
        // Without this, a file left from the previous case could pass for one made by a writer
        // that should have left none.
        std::filesystem::remove(path);
        std::string error;
        auto w = RecordingWriter::create(path, c.limit, error);
        ASSERT_TRUE(w) << error;
        w->begin(c.start);
        for (double s : c.steps) w->frame(s);
        w->end();
        EXPECT_EQ(w->failed(), !c.made) << w->failure();
        if (!c.made) {
            EXPECT_NE(w->failure().find("not made"), std::string::npos) << w->failure();
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        Recording r;
        ASSERT_TRUE(engine::readRecordingFile(path, kFiles, r, error)) << error;
        EXPECT_EQ(r.start.time, c.time);
        EXPECT_EQ(r.start.utcOffset, c.offset);
        EXPECT_EQ(r.start.seed, c.start.seed);
        for (const auto& f : c.start.files) {
            auto it = std::find_if(r.start.files.begin(), r.start.files.end(),
                                   [&](const engine::RecordedFile& g) { return g.name == f.name; });
            ASSERT_NE(it, r.start.files.end());
            // Compares optionals, so an empty file and an absent one are different results: ""
            // must not come back as nullopt.
            EXPECT_EQ(it->bytes, f.bytes) << f.name;
        }
        std::filesystem::remove(path);
    }
    std::string error;
    // The writer's own limit may not exceed what the reader is willing to open, otherwise it could
    // make a recording that can't be read back.
    EXPECT_FALSE(RecordingWriter::create(tempPath("agree"), engine::ReadLimit::kRecording + 1, error));
    EXPECT_NE(error.find("at most"), std::string::npos) << error;
}

// A line longer than any a recording has is refused as soon as it is that long, not once it
// is read whole.
TEST(Recording, ALongLineIsRefusedWithoutReadingItWhole) {
    std::string text = "beefbowl-recording 1\nstart 100\n";
    EndlessLine endless;
    // The third line begins as a valid file line, so only its length can be the reason for
    // refusing it.
    std::string head = text + "file data.plist 1 ";
    std::istringstream start(head);
    // The header's text, then 2 GB of one line.
    struct Joined : std::streambuf {
        std::streambuf *first, *second;
        int_type underflow() override {
            int_type c = first->sgetc();
            if (c == traits_type::eof()) {
                // When the header text runs out the two sources change places and reading goes on
                // in the endless one. Once that ends too, the swap brings back the used-up header,
                // whose end is then returned as the end of the whole stream.
                std::swap(first, second);
                c = first->sgetc();
            }
            if (c == traits_type::eof()) return c;
            // Hands over a single character per refill, so this buffer takes nothing from the
            // endless line before the reader asks for it, and handedOut stays a fair measure.
            one_ = traits_type::to_char_type(first->sbumpc());
            setg(&one_, &one_, &one_ + 1);
            return c;
        }
        char one_ = 0;
    } joined;
    joined.first = start.rdbuf();
    joined.second = &endless;
    std::istream in(&joined);
    Recording r;
    std::string error;
    EXPECT_FALSE(engine::readRecording(in, kFiles, r, error));
    EXPECT_EQ(error.rfind("line 3: longer than any line of a recording", 0), 0u) << error;
    // The allowance of 131072 bytes is two blocks of EndlessLine, enough for counting in whole
    // blocks but far below the 2 GB of a full read.
    EXPECT_LT(endless.handedOut, engine::kMaxRecordingLine + (1 << 17));
}

// Only a regular file of at most the largest size a recording may have is read.
TEST(Recording, OnlyARegularFileOfARecordingsSizeIsRead) {
    ::alarm(60);
    // Opening a FIFO for reading normally waits for someone to write to it. The alarm ends the
    // process after 60 seconds if the reader gets stuck there or in /dev/zero, which has no end.
    const std::string fifo = tempPath("fifo"), huge = tempPath("huge");
    // mkfifo fails when the name exists, so one left by an aborted run has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    { std::ofstream(huge).put('x'); }
    std::filesystem::resize_file(huge, 2ull << 30);  // sparse: 2 GB that take no room
    struct Case {
        std::string path, error;
    } cases[] = {
        {fifo, "not a regular file"},
        {huge, "larger than any recording"},
        {"/dev/zero", "not a regular file"},
        {tempPath("missing"), "No such file"},
    };
    for (const auto& c : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(engine::readRecordingFile(c.path, kFiles, r, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(huge);
    ::alarm(0);
}

// A full disk, a failing write or a disk with no room left for the save ends the recording
// with a warning; what was written whole still reads, and the run is not the writer's to stop.
TEST(Recording, AFailedWriteOrAFullDiskStopsTheRecordingWithAWarning) {
    struct Case {
        const char* what;
        int failAtWrite;                     // the write that fails, from 1; 0: none
        bool shortFirst;                     // that write puts half its bytes first
        // No value means the free space is unknown. The writer must then carry on, as the cases
        // with failing writes show: they get as far as their write error.
        std::optional<uint64_t> freeAtStart, freeLater;
        std::string ending;                  // empty: no recording left
    } cases[] = {
        {"the disk is full from the start", 1, false, std::nullopt, std::nullopt, ""},
        {"the disk fills after a few frames", 4, false, std::nullopt, std::nullopt, "cut off"},
        {"a write is cut short, then fails", 4, true, std::nullopt, std::nullopt, "cut off"},
        {"too little room for the save at the start", 0, false, uint64_t(1) << 20, std::nullopt, ""},
        {"the room for the save is reached", 0, false, uint64_t(1) << 30, uint64_t(4) << 20, "stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int writes = 0, spaceChecks = 0;
        RecordingWriter::Calls calls;
        // Passes writes on to the real call until the chosen one. From then on each fails, so a
        // retry can't rescue the recording.
        calls.write = [&](int fd, const char* data, size_t size) -> ssize_t {
            ++writes;
            if (c.failAtWrite == 0 || writes < c.failAtWrite) return ::write(fd, data, size);
            // Half the bytes really reach the file and the short count is returned. The attempt to
            // write the rest comes in with a higher count and gets ENOSPC, which leaves a partial
            // line for the reader to drop.
            if (c.shortFirst && writes == c.failAtWrite) return ::write(fd, data, size / 2);
            errno = ENOSPC;
            return -1;
        };
        calls.freeBytes = [&](int) -> std::optional<uint64_t> {
            // The first answer is the check at the start, later ones come while recording. In the
            // last case 1 GB lets it begin, then 4 MB makes it stop.
            return spaceChecks++ == 0 ? c.freeAtStart : c.freeLater;
        };
        std::vector<std::string> warnings;
        // The log sink refers to this round's warnings, so each round begins with a reset
        // Director, and another reset follows the loop.
        engine::Director::resetInstance();
        engine::Director::getInstance()->setLogSink([&](const std::string& line) { warnings.push_back(line); });
        const std::string path = tempPath("full");
        std::filesystem::remove(path);
        std::string error;
        auto w = RecordingWriter::create(path, 1 << 20, error, calls);
        ASSERT_TRUE(w) << error;
        w->begin(noFiles());
        // Enough frames between space checks that one comes round.
        for (int i = 0; i < 3000; ++i) {
            w->touch(Kind::Down, {1, 2});
            w->frame(1.0 / 60);
        }
        w->end();
        // Checked after end(), which must not turn a recording that has already failed into a
        // finished one.
        EXPECT_TRUE(w->failed());
        EXPECT_FALSE(w->writing());
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.back().find("recording stopped: "), std::string::npos) << warnings.back();
        EXPECT_NE(warnings.back().find("the game goes on without it"), std::string::npos) << warnings.back();
        if (c.ending.empty()) {
            // When not even the first lines could be written there is nothing to replay, so the
            // writer has to remove the file it created.
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        Recording r;
        ASSERT_TRUE(engine::readRecordingFile(path, kFiles, r, error)) << error;
        EXPECT_EQ(r.ending, c.ending);
        if (c.ending == "stopped") { EXPECT_EQ(r.stoppedBy, "disk-space"); }
        std::filesystem::remove(path);
    }
    engine::Director::resetInstance();
}

// What stands at the path is written only when it is a regular file or nothing: a link, a
// FIFO (which would hold the game until read) or a device is refused and left as it is.
TEST(Recording, OnlyARegularFileOrANewNameIsRecordedInto) {
    ::alarm(60);
    const std::string dir = tempPath("targets");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir + "/victim") << "kept"; }
    // The target is a regular file, so a check that follows the link would accept it. The link
    // itself has to be examined.
    std::filesystem::create_symlink(dir + "/victim", dir + "/link");
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        bool made;
    } cases[] = {
        {dir + "/new.rec", true}, {dir + "/victim", true}, {dir + "/link", false},
        {dir + "/fifo", false},   {"/dev/full", false},    {dir, false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto w = RecordingWriter::create(c.path, 1 << 20, error);
        EXPECT_EQ(bool(w), c.made) << c.path << ": " << error;
        if (!c.made) { EXPECT_NE(error.find("not a regular file"), std::string::npos) << error; }
    }
    EXPECT_EQ(slurp(dir + "/victim"), "kept");  // opened, not yet emptied: begin() does that
    // symlink_status looks at the link itself; status would follow it and report the regular file
    // behind it.
    EXPECT_EQ(std::filesystem::symlink_status(dir + "/link").type(), std::filesystem::file_type::symlink);
    // Never the save: a recording pointed at a file it records leaves it as it is.
    std::string error;
    auto w = RecordingWriter::create(dir + "/victim", 1 << 20, error);
    ASSERT_TRUE(w) << error;
    // The second argument gives the paths of the files being recorded. The target is among them,
    // so begin() must fail before it empties the file, although create() accepted the same path.
    w->begin(noFiles(), {dir + "/data.plist", dir + "/victim"});
    EXPECT_TRUE(w->failed());
    EXPECT_EQ(slurp(dir + "/victim"), "kept");
    std::filesystem::remove_all(dir);
    ::alarm(0);
}
