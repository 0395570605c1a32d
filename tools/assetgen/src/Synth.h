// A tiny music synthesiser for the four loops: chord progressions, a seeded melody over them,
// bass, pads and drums, rendered to 16-bit mono PCM.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Song {
    std::string name;
    double bpm = 120;
    int root = 60;                      // MIDI note of the key's tonic
    std::vector<std::vector<int>> chords;  // per bar: chord tones as semitones above the root
    int repeats = 2;                     // the progression is played this many times
    int lead = 0;                        // 0 square, 1 triangle, 2 sine bell
    double swing = 0;
    bool drums = true;
    bool busy = false;                   // eighth-note melody instead of quarter notes
    unsigned seed = 1;
};

constexpr int kSampleRate = 32000;
std::vector<int16_t> renderSong(const Song& song);
std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, int rate);
// A text that changes whenever the rendering of the song would change (for the cache key).
std::string songKey(const Song& song);

}  // namespace assetgen
