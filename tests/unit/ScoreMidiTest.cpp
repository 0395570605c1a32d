// The music generator's score notation and its Standard MIDI File writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Midi.h"
#include "Score.h"

using assetgen::Note;
using assetgen::Part;

namespace {

// The bytes start at the status byte; the delta time before it has already been added into the
// tick.
struct TrackEvent {
    uint32_t tick;
    std::vector<uint8_t> bytes;
};

// The events of track `index` (0 = the tempo track) with absolute ticks; every event the writer
// emits has a fixed size, so no running status is needed.
std::vector<TrackEvent> readTrack(const std::vector<uint8_t>& f, int index) {
    // The header chunk takes 14 bytes: a four-byte name, a four-byte length and six bytes of data.
    size_t at = 14;
    for (int t = 0;; ++t) {
        EXPECT_EQ(std::string(f.begin() + static_cast<long>(at), f.begin() + static_cast<long>(at) + 4), "MTrk");
        // Chunk lengths are big-endian and leave out the eight bytes of name and length, hence the
        // 8 + len when skipping a track.
        uint32_t len = (uint32_t{f[at + 4]} << 24) | (uint32_t{f[at + 5]} << 16) | (uint32_t{f[at + 6]} << 8) | f[at + 7];
        if (t < index) {
            at += 8 + len;
            continue;
        }
        std::vector<TrackEvent> out;
        uint32_t tick = 0;
        for (size_t p = at + 8, end = at + 8 + len; p < end;) {
            uint32_t delta = 0;
            // A delta time has seven bits per byte, high bits first, and the top bit is set on all
            // but the last. For example 0x83 0x60 gives 3 * 128 + 96 = 480.
            do delta = (delta << 7) | (f[p] & 0x7f);
            while (f[p++] & 0x80);
            tick += delta;
            // A meta event is 0xff, a type, a length byte and that many data bytes; a program
            // change has two bytes, and anything else is taken as three.
            size_t n = f[p] == 0xff ? 3 + f[p + 2] : (f[p] & 0xf0) == 0xc0 ? 2 : 3;
            out.push_back({tick, std::vector<uint8_t>(f.begin() + static_cast<long>(p), f.begin() + static_cast<long>(p + n))});
            p += n;
        }
        return out;
    }
}

}  // namespace

TEST(ScoreNotation, ReadsPitchesLengthsChordsAndRests) {
    struct Case {
        std::string line;
        std::vector<Note> notes;
        double end;
    };
    const std::vector<Case> cases = {
        {"c4", {{0, 1, 60, 90}}, 1},
        {"f#4:0.5 bb3", {{0, 0.5, 66, 90}, {0.5, 0.5, 58, 90}}, 1},
        {"c4+e4+g4:2", {{0, 2, 60, 90}, {0, 2, 64, 90}, {0, 2, 67, 90}}, 2},
        {"r:1.5  a4", {{1.5, 1.5, 69, 90}}, 3},
        {"b0 c8", {{0, 1, 23, 90}, {1, 1, 108, 90}}, 2},
    };
    // A length carries over to later notes until changed, so bb3 after f#4:0.5 is also half a
    // beat. Keys count from c4 = 60: f#4 is 60 + 6 and bb3 is 48 + 10. A rest only moves the beat
    // on.
    for (const Case& c : cases) {
        Part p;
        EXPECT_DOUBLE_EQ(assetgen::addNotes(p, 0, c.line), c.end) << c.line;
        ASSERT_EQ(p.notes.size(), c.notes.size()) << c.line;
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_DOUBLE_EQ(p.notes[i].beat, c.notes[i].beat) << c.line;
            EXPECT_DOUBLE_EQ(p.notes[i].length, c.notes[i].length) << c.line;
            EXPECT_EQ(p.notes[i].key, c.notes[i].key) << c.line;
        }
    }
    for (const char* bad : {"h4", "c", "c44", "c4:0", "c4:x", "c4+", "C4"}) {
        Part p;
        EXPECT_THROW(assetgen::addNotes(p, 0, bad), std::runtime_error) << bad;
    }
}

TEST(ScoreNotation, DrumPatternsAndCopies) {
    Part d;
    // The four steps fill one beat and are played twice from beat 4, giving hits at 4, 4.5, 5 and
    // 5.5. An x has the full velocity 80, an o 60 percent of it, 48.
    assetgen::addDrums(d, 4, 36, "x.o.", 0.25, 2, 80);
    ASSERT_EQ(d.notes.size(), 4u);
    EXPECT_DOUBLE_EQ(d.notes[3].beat, 5.5);
    EXPECT_EQ(d.notes[0].velocity, 80);
    EXPECT_EQ(d.notes[1].velocity, 48);
    EXPECT_THROW(assetgen::addDrums(d, 0, 36, "x-", 1, 1), std::runtime_error);

    assetgen::copyNotes(d, 4, 5, 10, 12);  // the first bar's two hits, an octave up
    // Four hits plus two copies: the range end is exclusive, so the hit at beat 5 is not copied.
    // The count also shows that the rejected pattern left no note behind.
    ASSERT_EQ(d.notes.size(), 6u);
    EXPECT_DOUBLE_EQ(d.notes[5].beat, 10.5);
    EXPECT_EQ(d.notes[5].key, 48);
}

TEST(MidiFile, WritesTempoNotesInOrderAndEndsAfterTheTail) {
    assetgen::Score s;
    s.bpm = 120;
    s.lengthBeats = 2;
    s.tailSeconds = 1;  // two beats at 120 bpm
    Part p;
    p.channel = 3;
    p.program = 12;
    assetgen::addNotes(p, 0, "c4 c4");  // the same key again: its note-off must come first
    s.parts = {p};
    std::vector<uint8_t> f = assetgen::midiFile(s);
    ASSERT_GT(f.size(), 14u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "MThd");
    EXPECT_EQ(f[9], 1);   // format 1
    EXPECT_EQ(f[11], 2);  // tempo track and one part
    EXPECT_EQ((f[12] << 8) | f[13], assetgen::kTicksPerBeat);

    std::vector<TrackEvent> tempo = readTrack(f, 0);
    ASSERT_EQ(tempo.size(), 2u);
    EXPECT_EQ(tempo[0].bytes, (std::vector<uint8_t>{0xff, 0x51, 0x03, 0x07, 0xa1, 0x20}));  // 500000 us a beat

    std::vector<TrackEvent> part = readTrack(f, 1);
    ASSERT_GE(part.size(), 3u);
    EXPECT_EQ(part[0].bytes, (std::vector<uint8_t>{0xc3, 12}));
    std::vector<TrackEvent> notes;
    // The mask keeps 0x8n and 0x9n, note-off and note-on, and passes over the program change and
    // meta events.
    for (const auto& e : part)
        if ((e.bytes[0] & 0xe0) == 0x80) notes.push_back(e);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[1].tick, 480u);
    // With the opposite order, the first note's off would cut the second note short as it starts.
    // The low digit is channel 3.
    EXPECT_EQ(notes[1].bytes[0], 0x83);  // off before the next on at the same tick
    EXPECT_EQ(notes[2].bytes[0], 0x93);
    EXPECT_EQ(part.back().bytes, (std::vector<uint8_t>{0xff, 0x2f, 0x00}));
    // Two beats of music plus one second of tail, which is two beats at 120 bpm. Both tracks must
    // end there.
    EXPECT_EQ(part.back().tick, 4u * 480u);
    EXPECT_EQ(tempo.back().tick, 4u * 480u);
}

TEST(MidiFile, ANoteRingingPastTheEndMovesTheEnd) {
    assetgen::Score s;
    s.lengthBeats = 1;
    s.tailSeconds = 0;
    Part p;
    assetgen::addNotes(p, 0, "a4:3");
    s.parts = {p};
    std::vector<TrackEvent> part = readTrack(assetgen::midiFile(s), 1);
    // The end is the later of the score's end at beat 1 and the note's end at beat 3.
    EXPECT_EQ(part.back().tick, 3u * 480u);
    // A tempo of zero has no beat length, so the writer must refuse it.
    s.bpm = 0;
    EXPECT_THROW(assetgen::midiFile(s), std::runtime_error);
}
