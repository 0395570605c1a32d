/*
 * Takes rendered samples from a float file to the bytes of a 16-bit WAV, with steps in between
 * that change the Pcm in place. A caller reads with readFloatFile, may fold a loop or trim quiet
 * ends, sets the level and then packs the result with wavFile. Folding and trimming change which
 * samples remain and can change the peak, so setLevel has to measure after them. Samples are
 * interleaved by channel throughout, so cuts and folds move in whole frames. A sound that cannot
 * be used ends in std::runtime_error.
 */
#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "Files.h"

namespace assetgen {

// The size is rounded down to whole frames: with 2 channels, 20 bytes hold 5 floats and 4 are
// kept, so a torn last frame cannot shift the channels. The channel count must not be zero, as it
// divides here.
Pcm readFloatFile(const std::string& path, int rate, int channels) {
    std::vector<uint8_t> bytes = readFile(path);
    if (bytes.empty()) throw std::runtime_error("no samples in " + path);
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    pcm.samples.resize(bytes.size() / sizeof(float) / static_cast<size_t>(channels) * static_cast<size_t>(channels));
    std::memcpy(pcm.samples.data(), bytes.data(), pcm.samples.size() * sizeof(float));
    return pcm;
}

// WAV numbers are little-endian, so both lambdas push the low byte first whatever the host's byte
// order.
std::vector<uint8_t> wavFile(const Pcm& pcm) {
    std::vector<uint8_t> w;
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    uint16_t channels = static_cast<uint16_t>(pcm.channels);
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: the 44-byte header less 8 is 36, plus the sample
    // data.
    u32(36 + bytes);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(channels);
    u32(static_cast<uint32_t>(pcm.rate));
    u32(static_cast<uint32_t>(pcm.rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    u32(bytes);
    for (float s : pcm.samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767))));
    return w;
}

void foldLoop(Pcm& pcm, double loopSeconds) {
    size_t ch = static_cast<size_t>(pcm.channels);
    // Counting whole frames before multiplying by the channels keeps i % loop on the same channel.
    // A tail longer than one loop wraps round again.
    size_t loop = static_cast<size_t>(std::lround(loopSeconds * pcm.rate)) * ch;
    if (loop == 0 || pcm.samples.size() < loop) throw std::runtime_error("the rendering is shorter than its loop");
    for (size_t i = loop; i < pcm.samples.size(); ++i) pcm.samples[i % loop] += pcm.samples[i];
    pcm.samples.resize(loop);
}

void trimQuiet(Pcm& pcm, double thresholdDb, double keepSeconds) {
    QuietEdges q = quietEdges(pcm, thresholdDb);
    size_t ch = static_cast<size_t>(pcm.channels), frames = pcm.frames();
    auto toFrames = [&](double s) { return static_cast<size_t>(std::max(0.0, s) * pcm.rate); };
    // With a lead of 0.75 s and 0.25 s kept, the cut starts 0.5 s in, frame 22050 at 44100 Hz. The
    // min keeps the unsigned subtraction from wrapping.
    size_t begin = toFrames(q.lead - keepSeconds), end = frames - std::min(frames, toFrames(q.trail - keepSeconds));
    if (begin >= end) throw std::runtime_error("a sound with nothing to hear");
    pcm.samples = std::vector<float>(pcm.samples.begin() + static_cast<long>(begin * ch),
                                     pcm.samples.begin() + static_cast<long>(end * ch));
    // Half the length is the limit, so the two ramps never overlap. An end that lost nothing gets
    // no fade.
    size_t fade = std::min(toFrames(keepSeconds), pcm.frames() / 2);
    for (size_t f = 0; f < fade; ++f) {
        float g = static_cast<float>(f) / static_cast<float>(fade);
        for (size_t c = 0; c < ch; ++c) {
            if (q.lead > keepSeconds) pcm.samples[f * ch + c] *= g;
            if (q.trail > keepSeconds) pcm.samples[(pcm.frames() - 1 - f) * ch + c] *= g;
        }
    }
}

// A field added to LevelTarget must be added here too, or old cache entries would still match.
std::string levelKey(const LevelTarget& t) {
    return "level|" + std::to_string(t.lufs) + "|" + std::to_string(t.integrated) + "|" + std::to_string(t.ceilingDbtp) + "|" +
           std::to_string(t.ceilingMayLower);
}

double setLevel(Pcm& pcm, const LevelTarget& target, const std::string& name) {
    Levels l = measureLevels(pcm);
    double now = target.integrated ? l.integrated : l.momentaryMax;
    // A loudness of minus infinity would ask for an infinite gain.
    if (!std::isfinite(now)) throw std::runtime_error(name + " is silent");
    double gain = target.lufs - now;
    double room = target.ceilingDbtp - l.truePeak;
    // Gain moves loudness and peak alike. From -20 to -16 LUFS needs 4 dB; a peak of -3 under a
    // ceiling of -1 leaves 2, so the sound is refused or stops at -18.
    if (gain > room) {
        if (!target.ceilingMayLower)
            throw std::runtime_error(name + ": its true peak would reach " + std::to_string(l.truePeak + gain) +
                                     " dBTP at the target loudness; give the mix more headroom");
        gain = room;
    }
    float g = static_cast<float>(std::pow(10.0, gain / 20));
    for (float& s : pcm.samples) s *= g;
    return gain;
}

}  // namespace assetgen
