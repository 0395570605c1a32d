// The last steps every generated sound goes through before lame: samples in, loops folded,
// silence trimmed, level set, 16-bit WAV out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "SoundLevels.h"

namespace assetgen {

// Raw native-endian 32-bit float samples, as FluidSynth and sox write them.
Pcm readFloatFile(const std::string& path, int rate, int channels);
// 16-bit PCM WAV, samples beyond full scale held at it.
std::vector<uint8_t> wavFile(const Pcm& pcm);
// A loop is rendered past its end so the release and the reverb ring out; that tail is added
// onto the start, so the loop played round sounds like one take and has no jump at the seam.
void foldLoop(Pcm& pcm, double loopSeconds);
// Cuts what lies before the first and after the last sample at or above `thresholdDb`,
// keeping `keepSeconds` of each with a fade.
void trimQuiet(Pcm& pcm, double thresholdDb, double keepSeconds);

struct LevelTarget {
    double lufs;           // integrated loudness (music) or the loudest 400 ms (effects, voices)
    bool integrated;
    double ceilingDbtp;    // true peak the sound must stay under, with room for the encoder
    bool ceilingMayLower;  // else a sound that cannot reach its loudness under the ceiling is an error
};
// For cache keys: changes whenever the target does.
std::string levelKey(const LevelTarget& target);
// Scales the sound to its target; returns the gain in dB.
double setLevel(Pcm& pcm, const LevelTarget& target, const std::string& name);

}  // namespace assetgen
