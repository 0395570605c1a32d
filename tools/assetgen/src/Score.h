// Our music as notes: a score of parts (one GM instrument each) that Midi.h writes out as a
// Standard MIDI File for FluidSynth to play.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct Note {
    double beat = 0;    // start, in quarter notes from the top of the score
    double length = 1;  // in quarter notes
    int key = 60;       // MIDI key (60 = C4)
    int velocity = 90;
};

struct Part {
    int channel = 0;    // 9 is the GM drum kit
    int program = 0;    // GM program, 0-based
    int volume = 100;   // controller 7
    int pan = 64;       // controller 10
    int reverb = 40;    // controller 91
    int chorus = 0;     // controller 93
    std::vector<Note> notes;
};

struct Score {
    double bpm = 120;
    double lengthBeats = 0;  // a loop starts again here; a jingle ends here
    double tailSeconds = 3;  // rendered after the end for the release and reverb to ring out
    bool loop = false;
    std::vector<Part> parts;
};

// Appends a line of notes starting at `beat`, returns the beat after it. Tokens, separated by
// spaces: a pitch like c5, f#4 or bb3 (C4 = 60), a chord like c4+e4+g4, or r (a rest), each
// optionally followed by :beats (default: the previous token's length, at first 1), e.g.
// "e5:0.5 g5 a5:1 r:2 c5+e5+g5:4". Throws on a token it cannot read.
double addNotes(Part& part, double beat, const std::string& line, int velocity = 90);
// Appends one drum key on a step grid: "x" hits, "o" a softer hit, "." rests; each character is
// `step` beats, and the pattern repeats `times` times.
void addDrums(Part& drums, double beat, int key, const std::string& pattern, double step, int times, int velocity = 80);
// Every note of `part` from [from, to) copied to start at `at` (and transposed), for repeats.
void copyNotes(Part& part, double from, double to, double at, int transpose = 0);

}  // namespace assetgen
