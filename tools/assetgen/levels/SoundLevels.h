// Measuring sound files: decoding MP3 (gapless, as the game's player does), EBU R128 loudness
// and true peak (libebur128), and the two checks of a sound's edges: how far a loop jumps at its
// seam and how much silence lies before and after a sound. Shared by the generator, which sets
// and reports the levels, and the resource-pack tests, which check them.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

struct Levels {
    double integrated = 0;    // LUFS, gated over the whole sound
    double momentaryMax = 0;  // LUFS, the loudest 400 ms
    double truePeak = 0;      // dBTP, 4x oversampled
    double seconds = 0;
};

// Throws on a file it cannot read.
Pcm decodeMp3(const std::string& path);
Levels measureLevels(const Pcm& pcm);
// The largest difference between the last and the first sample of any channel, in full scale.
double seamJump(const Pcm& pcm);
// Seconds before the first and after the last sample at or above `thresholdDb` (dBFS).
struct QuietEdges {
    double lead = 0, trail = 0;
};
QuietEdges quietEdges(const Pcm& pcm, double thresholdDb);

}  // namespace assetgen
