/*
 * Builds the scores from note strings, chord lists and drum patterns, and hands them out by file
 * name. The four loops start from loopOf, which lays a tune over 64 beats, and then append
 * accompaniment that is mostly written for 32 beats and copied to the second half. The short
 * pieces place their notes by hand and go through jingle, which adds the tail. Melodic lines pass
 * through addBars, which checks their length, whereas comp and the drum patterns have to add up by
 * themselves. Positions are in beats from the start of the score.
 */
#include "Music.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

// General MIDI programs (0-based) and drum keys used below.
enum Program {
    kPiano = 0, kBrightPiano = 1, kElectricPiano = 4, kCelesta = 8, kGlockenspiel = 9, kMusicBox = 10,
    kVibraphone = 11, kMarimba = 12, kXylophone = 13, kTubularBells = 14, kNylonGuitar = 24, kAcousticBass = 32,
    kFingerBass = 33, kPizzicato = 45, kHarp = 46, kTimpani = 47, kStrings = 48, kTrumpet = 56, kTrombone = 57,
    kBrass = 61, kClarinet = 71, kFlute = 73,
};
// These are key numbers rather than programs: on the percussion channel the key picks the drum.
enum Drum {
    kKick = 36, kSideStick = 37, kSnare = 38, kClap = 39, kClosedHat = 42, kOpenHat = 46, kCrash = 49,
    kTambourine = 54, kShaker = 70,
};

// The notes start empty and are added by the caller. Volume, pan, reverb and chorus go out as
// 7-bit controller values, so 64 is the middle of the pan range.
Part part(int channel, int program, int volume, int pan, int reverb = 40, int chorus = 0) {
    return {channel, program, volume, pan, reverb, chorus, {}};
}

// Channel 9, counted from 0, is the General MIDI percussion channel. The melodic parts in this
// file stay on channels 0 to 4 and so never collide with it.
Part drumKit(int volume) { return part(9, 0, volume, 64, 30); }

// A line that must fill exactly `bars` bars of 4/4, so a miscounted bar is caught here.
void addBars(Part& p, double beat, const std::string& line, int velocity, int bars) {
    // addNotes returns the beat at which the line ends. Eight bars must last 32 beats; the small
    // tolerance absorbs rounding from adding up fractions.
    double end = addNotes(p, beat, line, velocity);
    if (std::abs(end - beat - 4.0 * bars) > 1e-6)
        throw std::runtime_error("a line of " + std::to_string(bars) + " bars lasts " + std::to_string(end - beat) + " beats");
}

// One chord per bar from `beat` on, struck in `rhythm` (":beats" strikes, "r:beats" rests).
void comp(Part& p, double beat, const std::vector<std::string>& chords, const std::vector<std::string>& rhythm,
          int velocity) {
    // A strike is glued to its chord, so "c4+e4+g4" and ":1.5" become "c4+e4+g4:1.5", while a rest
    // is passed on as it stands. The beat carries over from strike to strike, so the rhythm must
    // add up to 4 beats or later chords drift off the bar lines.
    for (const std::string& chord : chords)
        for (const std::string& r : rhythm) beat = addNotes(p, beat, (r[0] == 'r' ? r : chord + r), velocity);
}

// Each loop: an 8-bar tune played twice, the second time doubled by `second` (moved by
// `transpose`), with more instruments; the last bar leads back into the first so the loop runs on.
Score loopOf(double bpm, const std::string& tune, Part lead, int leadVelocity, Part second, int secondVelocity,
             int transpose = 0) {
    // lead and second arrive by value, so filling them leaves the caller's parts alone. They
    // become the first two parts of the score, and the tunes append theirs behind them.
    Score s;
    s.bpm = bpm;
    s.loop = true;
    s.lengthBeats = 64;
    addBars(lead, 0, tune, leadVelocity, 8);
    copyNotes(lead, 0, 32, 32);
    addBars(second, 32, tune, secondVelocity, 8);
    // The shift is in semitones, -12 being an octave down. second holds only its notes from beat
    // 32 on, so the whole doubling moves.
    for (Note& n : second.notes) n.key += transpose;
    s.parts = {lead, second};
    return s;
}

// 64 beats at 124 bpm make a loop of about 31 seconds.
Score shopFloor() {
    const std::string tune =
        "e5:0.5 g5 c6:1 b5:0.5 a5 g5:1 a5:0.5 c6 e6:1 d6:0.5 c6 a5:1 f5:0.5 a5 c6:1 a5:0.5 f5 a5:1 "
        "g5:1.5 f5:0.5 e5:1 d5 e5:0.5 g5 c6:1 b5:0.5 a5 g5:1 a5:0.5 c6 e6:1 g6:0.5 e6 c6:1 "
        "d6:0.5 c6 a5:1 f5:0.5 a5 d6:1 b5:1 g5:0.5 f5 d5:1 r:1";
    Score s = loopOf(124, tune, part(0, kMarimba, 112, 58, 45), 100, part(1, kFlute, 84, 74, 55), 82);
    Part piano = part(2, kPiano, 88, 44, 40);
    // The rhythm 1.5 + 1 + 1.5 fills a bar, and eight chords fill the 32 beats that are copied
    // next.
    comp(piano, 0, {"c4+e4+g4", "c4+e4+a4", "c4+f4+a4", "b3+d4+g4", "c4+e4+g4", "c4+e4+a4", "d4+f4+a4", "b3+d4+f4+g4"},
         {":1.5", ":1", ":1.5"}, 70);
    copyNotes(piano, 0, 32, 32);
    Part pizz = part(3, kPizzicato, 92, 84, 45);
    addBars(pizz, 32, "c5:0.5 e5 g5 e5 c5 e5 g5 e5 a4 c5 e5 c5 a4 c5 e5 c5 f4 a4 c5 a4 f4 a4 c5 a4 "
                       "g4 b4 d5 b4 g4 b4 d5 b4 c5 e5 g5 e5 c5 e5 g5 e5 a4 c5 e5 c5 a4 c5 e5 c5 "
                       "d5 f5 a5 f5 d5 f5 a5 f5 g4 b4 d5 f5 g5 f5 d5 b4", 70, 8);
    Part bass = part(4, kAcousticBass, 110, 64, 20);
    addBars(bass, 0, "c3:1 g2 c3 e3 a2 e2 a2 c3 f2 c3 f2 a2 g2 d3 g2 b2 c3 g2 c3 e3 a2 e3 a2 g2 "
                      "d3 a2 d3 f3 g2 b2 d3 f3", 96, 8);
    copyNotes(bass, 0, 32, 32);
    Part drums = drumKit(86);
    // Sixteen steps of a quarter beat make one bar, and 16 repeats cover all 64 beats. A pattern
    // that enters at beat 32 takes 8 repeats to end at the same place.
    addDrums(drums, 0, kKick, "x.......x.......", 0.25, 16, 84);
    addDrums(drums, 0, kSideStick, "....x.......x...", 0.25, 16, 70);
    addDrums(drums, 0, kClosedHat, "x.o.x.o.x.o.x.o.", 0.25, 16, 56);
    addDrums(drums, 32, kShaker, "oxoxoxoxoxoxoxox", 0.25, 8, 44);
    s.parts.insert(s.parts.end(), {piano, pizz, bass, drums});
    return s;
}

// 64 beats at 168 bpm last about 23 seconds.
Score fever() {
    const std::string tune =
        "f#5:0.5 a5 d6 a5 f#5 a5 d6:1 g5:0.5 b5 d6 b5 g5 b5 e6:1 a5:0.5 c#6 e6 c#6 a5 c#6 e6 g6 "
        "f#6:1 e6:0.5 d6 a5:2 b5:0.5 d6 f#6 d6 b5 d6 f#6:1 g6:0.5 f#6 e6 d6 b5 d6 g6:1 "
        "g#5:0.5 b5 d6 e6 d6 b5 g#5:1 a5:0.5 c#6 e6 g6 a6:1 r:1";
    Score s = loopOf(168, tune, part(0, kXylophone, 108, 52, 35), 104, part(1, kTrumpet, 82, 78, 40), 84);
    Part brass = part(2, kBrass, 84, 86, 35);
    // The rests put both strikes off the beat, at 1.5 and 3 beats into the bar, and the five
    // lengths still add up to 4.
    comp(brass, 0, {"d5+f#5+a5", "d5+g5+b5", "c#5+e5+a5", "d5+f#5+a5", "d5+f#5+b5", "d5+g5+b5", "d5+e5+g#5", "c#5+e5+g5"},
         {"r:1.5", ":0.5", "r:1", ":0.5", "r:0.5"}, 88);
    copyNotes(brass, 0, 32, 32);
    Part piano = part(3, kBrightPiano, 90, 40, 30);
    // Rest and strike alternate every half beat, so the piano sounds on the off-beats only.
    comp(piano, 0, {"d4+f#4+a4", "d4+g4+b4", "c#4+e4+a4", "d4+f#4+a4", "d4+f#4+b4", "d4+g4+b4", "d4+e4+g#4+b4", "c#4+e4+g4+a4"},
         {"r:0.5", ":0.5", "r:0.5", ":0.5", "r:0.5", ":0.5", "r:0.5", ":0.5"}, 76);
    copyNotes(piano, 0, 32, 32);
    Part bass = part(4, kFingerBass, 112, 64, 15);
    comp(bass, 0, {"d2", "g2", "a2", "d2", "b1", "g1", "e2", "a1"}, std::vector<std::string>(8, ":0.5"), 100);
    // This counts on one note per strike: the even ones stay low and the odd ones go up an octave.
    // It runs before copyNotes, so the second half inherits the pattern.
    for (size_t i = 1; i < bass.notes.size(); i += 2) bass.notes[i].key += 12;  // the pumping octave
    copyNotes(bass, 0, 32, 32);
    Part drums = drumKit(92);
    addDrums(drums, 0, kKick, "x...x...x...x...", 0.25, 16, 96);
    addDrums(drums, 0, kClap, "....x.......x...", 0.25, 16, 84);
    addDrums(drums, 0, kClosedHat, "xoxoxoxoxoxoxoxo", 0.25, 16, 60);
    addDrums(drums, 0, kOpenHat, "..x...x...x...x.", 0.25, 16, 46);
    addDrums(drums, 32, kTambourine, "oxoxoxoxoxoxoxox", 0.25, 8, 56);
    // A single step of 32 beats played twice puts a crash at the start of each half.
    addDrums(drums, 0, kCrash, "x", 32, 2, 70);
    s.parts.insert(s.parts.end(), {brass, piano, bass, drums});
    return s;
}

// The doubling part sits an octave below the lead here, through the -12 given to loopOf.
Score girlScreen() {
    const std::string tune = "a5:1 c6 e6:1.5 d6:0.5 c6:1 a5 f5:2 g5:1 bb5 d6:1.5 c6:0.5 bb5:1 g5 e5:2 "
                             "a5:1 c6 f6:1.5 e6:0.5 e6:1 c6 a5:2 d6:1 bb5 f5 g5 e5 g5 c6 r";
    Score s = loopOf(92, tune, part(0, kMusicBox, 88, 56, 60), 92, part(1, kVibraphone, 80, 76, 60, 30), 76, -12);
    const std::vector<std::string> chords = {"f3+a3+c4+e4", "d3+f3+a3+c4", "g3+bb3+d4+f4", "e3+g3+bb3+c4",
                                             "f3+a3+c4+e4", "e3+g3+a3+c4", "f3+bb3+d4+a4", "e3+g3+bb3+c4"};
    Part keys = part(2, kElectricPiano, 96, 48, 50, 40);
    comp(keys, 0, chords, {":2.5", ":1.5"}, 62);
    copyNotes(keys, 0, 32, 32);
    Part strings = part(3, kStrings, 72, 64, 70);
    // The keys and the strings share one chord list, so a changed chord reaches both. The strings
    // hold it for the whole bar, where the keys strike twice.
    comp(strings, 0, chords, {":4"}, 56);
    copyNotes(strings, 0, 32, 32);
    // Raising the strings after the copy moves both halves; before it, the copied notes would
    // carry the shift already.
    for (Note& n : strings.notes) n.key += 12;
    Part bass = part(4, kAcousticBass, 100, 64, 30);
    // Sixteen notes of 2 beats make the 32 beats that addBars demands.
    addBars(bass, 0, "f2:2 c3 d2 a2 g2 d3 c2 g2 f2 c3 a2 e2 bb2 f2 c2 g2", 84, 8);
    copyNotes(bass, 0, 32, 32);
    Part drums = drumKit(70);
    addDrums(drums, 32, kShaker, "o.x.o.x.o.x.o.x.", 0.25, 8, 40);
    s.parts.insert(s.parts.end(), {keys, strings, bass, drums});
    return s;
}

// 64 beats at 104 bpm last about 37 seconds.
Score opening() {
    const std::string tune = "e5:1.5 d5:0.5 c5:1 b4 a4 d5 f5:1.5 e5:0.5 d5:1.5 c5:0.5 b4:1 g4 c5 e5 g5:2 "
                             "a5:1.5 g5:0.5 f5:1 e5 d5 f5 a5 g5:0.5 f5 e5:1.5 g#5:0.5 b5:2 d5:1 b4 g#4:2";
    Score s = loopOf(104, tune, part(0, kFlute, 100, 70, 55), 88, part(1, kClarinet, 76, 52, 55), 72, -12);
    Part guitar = part(2, kNylonGuitar, 100, 40, 45);
    addBars(guitar, 0, "a2:0.5 e3 a3 c4 e4 c4 a3 e3 d3 a3 d4 f4 a4 f4 d4 a3 g2 d3 g3 b3 d4 b3 g3 d3 "
                        "c3 g3 c4 e4 g4 e4 c4 g3 f2 c3 f3 a3 c4 a3 f3 c3 d3 a3 d4 f4 a4 f4 d4 a3 "
                        "e2 b2 e3 g#3 b3 g#3 e3 b2 e2 b2 d3 g#3 b3 g#3 d3 b2", 74, 8);
    copyNotes(guitar, 0, 32, 32);
    Part strings = part(3, kStrings, 70, 84, 70);
    comp(strings, 0, {"a3+c4+e4", "a3+d4+f4", "g3+b3+d4", "g3+c4+e4", "a3+c4+f4", "a3+d4+f4", "g#3+b3+e4", "g#3+b3+d4"},
         {":4"}, 52);
    copyNotes(strings, 0, 32, 32);
    Part bass = part(4, kAcousticBass, 96, 64, 30);
    addBars(bass, 0, "a2:2 e2 d2 a2 g2 d2 c2 g2 f2 c2 d2 a2 e2 b2 e2 g#2", 80, 8);
    copyNotes(bass, 0, 32, 32);
    Part drums = drumKit(64);
    addDrums(drums, 32, kShaker, "o.x.o.x.o.x.o.x.", 0.25, 8, 40);
    s.parts.insert(s.parts.end(), {guitar, strings, bass, drums});
    return s;
}

// The tail is in seconds, after the last beat, for the instruments to ring out. The loop flag
// keeps its default.
Score jingle(double bpm, double beats, double tail, std::vector<Part> parts) {
    Score s;
    s.bpm = bpm;
    s.lengthBeats = beats;
    s.tailSeconds = tail;
    s.parts = std::move(parts);
    return s;
}

Score goal() {
    Part glock = part(0, kGlockenspiel, 110, 54, 50);
    addNotes(glock, 0, "c6:0.25 e6 g6 c7:1.25", 100);
    Part vibes = part(1, kVibraphone, 96, 74, 50);
    // Three quarter-beat notes come first, so the chord lands together with the long c7 at 0.75,
    // and both end at beat 2, the length of the piece.
    addNotes(vibes, 0.75, "c5+e5+g5+c6:1.25", 90);
    return jingle(140, 2, 1.2, {glock, vibes});
}

Score levelUp() {
    Part celesta = part(0, kCelesta, 112, 50, 60);
    addNotes(celesta, 0, "c6:0.125 e6 g6 c7 e7 g7:1", 100);
    Part harp = part(1, kHarp, 100, 78, 60);
    addNotes(harp, 0, "c5:0.0833 d5 e5 g5 a5 c6 d6 e6 g6:1", 86);
    Part box = part(2, kMusicBox, 100, 64, 60);
    // Five notes of 0.125 beats put the celesta's last note at 0.625, where the music box joins.
    // The harp reaches its top note slightly later, after eight steps of 0.0833.
    addNotes(box, 0.625, "g6+c7+e7:1.5", 90);
    return jingle(120, 2.25, 1.2, {celesta, harp, box});
}

Score trumpet() {
    Part trumpet = part(0, kTrumpet, 116, 60, 40);
    addNotes(trumpet, 0, "g4:0.333 c5 e5 g5:0.5 e5:0.25 g5:1.5", 104);
    Part brass = part(1, kBrass, 96, 76, 40);
    // The fanfare's first five notes take 3 x 0.333 + 0.5 + 0.25, just under 1.75 beats, so brass,
    // crash and kick fall on the final g5. Changing a length there means moving those three
    // starts.
    addNotes(brass, 1.75, "c4+e4+g4+c5:1.5", 92);
    Part drums = drumKit(90);
    addDrums(drums, 0, kSnare, "oooooo", 0.167, 1, 70);
    addDrums(drums, 1.75, kCrash, "x", 1, 1, 84);
    addDrums(drums, 1.75, kKick, "x", 1, 1, 96);
    return jingle(132, 3.25, 1.2, {trumpet, brass, drums});
}

Score gong() {
    Part trombone = part(0, kTrombone, 110, 60, 45);
    addNotes(trombone, 0, "g3:0.75 f#3 f3 e3:2.5", 96);
    Part bells = part(1, kTubularBells, 96, 70, 60);
    // The bells, timpani and crash wait for the trombone's three steps of 0.75 beats and enter on
    // its low e3. The held notes end at 4.75, the length given to jingle.
    addNotes(bells, 2.25, "e3+b3:2.5", 96);
    Part timpani = part(2, kTimpani, 110, 50, 45);
    addNotes(timpani, 2.25, "e2:2.5", 110);
    Part drums = drumKit(80);
    addDrums(drums, 2.25, kCrash, "x", 1, 1, 70);
    return jingle(100, 4.75, 1.5, {trombone, bells, timpani, drums});
}

}  // namespace

// The map is built on the first call and then kept, so the returned reference stays valid until
// the program's static objects are destroyed. A malformed line in a tune therefore shows up as an
// exception from that first call.
const std::map<std::string, Score>& musicScores() {
    static const std::map<std::string, Score> m = {
        {"bgm_se/main.mp3", shopFloor()},
        {"bgm_se/fever.mp3", fever()},
        {"bgm_se/girl.mp3", girlScreen()},
        {"bgm_se/op.mp3", opening()},
        {"bgm_se/microwave-tin1.mp3", goal()},
        {"bgm_se/decision21.mp3", levelUp()},
        {"bgm_se/trumpet1.mp3", trumpet()},
        {"bgm_se/gong-played2.mp3", gong()},
    };
    return m;
}

}  // namespace assetgen
