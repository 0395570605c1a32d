#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "engine/Recording.h"

using engine::RecordedEvent;
using engine::Recording;
using engine::RecordingWriter;
using Kind = RecordedEvent::Kind;

namespace {

std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("beefbowl-recording-test-" + name)).string();
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool read(const std::string& text, Recording& out, std::string& error) {
    std::istringstream in(text);
    return engine::readRecording(in, out, error);
}

// A short run: the start, two files (one absent), input of every kind and three frames.
std::string writeSample(const std::string& path, uint64_t limit = 1 << 20) {
    std::string error;
    auto w = RecordingWriter::create(path, limit, error);
    EXPECT_TRUE(w) << error;
    w->begin({1767225600, 32400, 7, {{"data.plist", std::string("<a>\0\n\xff", 6)}, {"UserDefault.plist", std::nullopt}}});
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
    w->digest({0xdeadbeef, 0x01234567});
    w->end();
    return slurp(path);
}

}  // namespace

TEST(Recording, ReadsBackBitForBit) {
    std::string path = tempPath("roundtrip");
    std::string text = writeSample(path);
    Recording r;
    std::string error;
    ASSERT_TRUE(read(text, r, error)) << error;
    EXPECT_EQ(r.start.time, 1767225600);
    EXPECT_EQ(r.start.utcOffset, 32400);
    EXPECT_EQ(r.start.seed, 7u);
    ASSERT_EQ(r.start.files.size(), 2u);
    EXPECT_EQ(r.start.files[0].bytes, std::string("<a>\0\n\xff", 6));
    EXPECT_FALSE(r.start.files[1].bytes);
    EXPECT_EQ(r.ending, "end");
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

TEST(Recording, RefusesDamagedAndForeignFilesNamingTheLine) {
    const std::string head = "beefbowl-recording 1\nstart 100\nutc-offset none\nseed 1\nbegin\n";
    struct Case {
        std::string text, error;
    } cases[] = {
        {"", "line 1: an empty file"},
        {"<?xml version=\"1.0\"?>\n", "line 1: not a beefbowl recording"},
        {"beefbowl-recording x\n", "line 1: not a beefbowl recording"},
        {"beefbowl-recording 2\nstart 100\nbegin\nframe 1 0x1p-6\nend\n",
         "line 1: a recording of format version 2, made by a newer beefbowl; this one reads version 1"},
        {"beefbowl-recording 18446744073709551616\nstart 100\nbegin\n",
         "line 1: a recording of format version 18446744073709551616, made by a newer beefbowl; this one reads "
         "version 1"},
        {"beefbowl-recording 0\n", "line 1: not a beefbowl recording (no format version)"},
        {"beefbowl-recording 1\nseed 1\nbegin\n", "line 3: begin before the start time"},
        {"beefbowl-recording 1\nstart 100\nfile ../data.plist -\nbegin\n", "line 3: file takes a plain file name"},
        {"beefbowl-recording 1\nstart 100\nfile data.plist 3 4142\nbegin\n", "line 3: file data.plist: its bytes"},
        {"beefbowl-recording 1\nstart 100\nfile data.plist 1 zz\nbegin\n", "line 3: file data.plist: its bytes"},
        {"beefbowl-recording 1\nstart 100\nseed -4\nbegin\n", "line 3: seed takes"},
        {"beefbowl-recording 1\nstart 100\nwhatever\n", "line 3: unknown header line 'whatever'"},
        {"beefbowl-recording 1\nstart 100\n", "line 3: the recording stops in its header"},
        {head + "frame 1 0x1p-6\nframe 3 0x1p-6\n", "line 7: frame 3 where frame 2 was due"},
        {head + "frame 1 abc\n", "line 6: frame takes N SECONDS"},
        {head + "frame 1 -0.5\n", "line 6: frame takes N SECONDS"},
        {head + "frame 1 inf\n", "line 6: frame takes N SECONDS"},
        {head + "down 1\n", "line 6: down takes X Y"},
        {head + "move 1 nan\n", "line 6: move takes X Y"},
        {head + "back sideways\n", "line 6: back takes down or up"},
        {head + "jump 1 2\n", "line 6: unknown event 'jump'"},
        {head + "\n", "line 6: an empty line"},
        {head + "frame 1 0\ndigest 2 tree=00000000 save=00000000\n", "line 7: a digest of frame 2 after frame 1"},
        {head + "frame 1 0\ndigest 1 tree=0 save=00000000\n", "line 7: digest takes"},
        {head + "frame 1 0\nend\nframe 2 0\n", "line 8: text after the recording's last line"},
    };
    for (const auto& c : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(read(c.text, r, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for:\n" << c.text << "got: " << error;
    }
}

// A run killed while writing: every cut of a recording reads as far as its last whole frame.
TEST(Recording, ACutOffRecordingEndsAtItsLastCompleteFrame) {
    std::string path = tempPath("cut");
    std::string text = writeSample(path);
    const size_t body = text.find("begin\n") + 6;
    for (size_t cut = body; cut < text.find("\nend\n"); ++cut) {
        Recording r;
        std::string error;
        ASSERT_TRUE(read(text.substr(0, cut), r, error)) << error << " at " << cut;
        EXPECT_EQ(r.ending, "cut off");
        // The whole lines before the cut that say "frame": what the replay must still run.
        std::string whole = text.substr(0, text.rfind('\n', cut - 1) + 1);
        uint64_t frames = 0;
        for (size_t at = whole.find("\nframe "); at != std::string::npos; at = whole.find("\nframe ", at + 1)) ++frames;
        EXPECT_EQ(r.frames, frames) << "cut at " << cut;
        // Input after the last complete frame never reached a frame: it is not replayed.
        if (!r.events.empty()) {
            EXPECT_TRUE(r.events.back().kind == Kind::Frame || r.events.back().kind == Kind::Digest);
        }
    }
    std::filesystem::remove(path);
}

TEST(Recording, StopsAtItsSizeLimitSayingSo) {
    std::string path = tempPath("limit");
    std::string error;
    auto w = RecordingWriter::create(path, 400, error);
    ASSERT_TRUE(w) << error;
    w->begin({100, std::nullopt, 1, {}});
    for (int i = 0; i < 100; ++i) {
        w->touch(Kind::Down, {1, 2});
        w->frame(1.0 / 60);
    }
    EXPECT_FALSE(w->writing());
    w->end();  // nothing after the stop
    std::string text = slurp(path);
    EXPECT_LE(text.size(), 400u);
    EXPECT_NE(text.find("\nstopped size-limit 400\n"), std::string::npos);
    EXPECT_EQ(text.find("\nend\n"), std::string::npos);
    Recording r;
    ASSERT_TRUE(read(text, r, error)) << error;
    EXPECT_EQ(r.ending, "stopped");
    EXPECT_GT(r.frames, 3u);
    std::filesystem::remove(path);
}

TEST(Recording, AFileThatCannotBeWrittenSaysWhich) {
    std::string error;
    EXPECT_FALSE(RecordingWriter::create("/nonexistent-dir/x.rec", 1000, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.rec"), std::string::npos);
}
