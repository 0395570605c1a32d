/*
 * Renders a Song to looping 16-bit mono samples, wraps samples as a WAV file and builds the song's
 * cache key. renderSong first draws a melody from a seeded generator, then adds melody, bass, pads
 * and drums into one growing buffer of doubles. It folds what rings past the end back onto the
 * start and scales the result to a fixed peak. One seed runs through the melody and then the drum
 * noise, so changing the number or order of draws changes everything drawn after them.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace assetgen {

namespace {

// Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
double freq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Both methods add to what is already in the buffer, so sounds may overlap and be placed in any
// time order. Sums can pass 1.0, which is harmless in doubles because renderSong scales at the
// end.
struct Mixer {
    std::vector<double> buf;
    // Start, length, attack and release are in seconds. The note sounds for dur plus release, so
    // it can extend past the bar it belongs to.
    void note(double start, double dur, double hz, int wave, double gain, double attack = 0.01, double release = 0.08) {
        size_t s0 = static_cast<size_t>(start * kSampleRate);
        size_t n = static_cast<size_t>((dur + release) * kSampleRate);
        if (buf.size() < s0 + n) buf.resize(s0 + n, 0.0);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            // The gain climbs to 1 during the attack, sinks to about 0.65 by the end of dur, then
            // falls from 0.65 to 0 over the release. The max keeps a zero dur from dividing by
            // zero.
            double env = t < attack ? t / attack : t < dur ? 1.0 - 0.35 * (t - attack) / std::max(dur, 1e-3)
                                                           : 0.65 * std::max(0.0, 1.0 - (t - dur) / release);
            // Phase counts cycles, not radians, so its fractional part p runs from 0 up to 1
            // within each wave.
            phase += hz / kSampleRate;
            double p = phase - std::floor(phase);
            double v;
            switch (wave) {
                case 0: v = p < 0.5 ? 0.6 : -0.6; break;                      // square
                case 1: v = 4 * std::fabs(p - 0.5) - 1; break;                 // triangle
                case 2: v = std::sin(2 * M_PI * p) * std::exp(-t * 3.0) * 1.4; break;  // bell
                default: v = std::sin(2 * M_PI * p); break;                    // sine
            }
            buf[s0 + i] += v * env * gain;
        }
    }
    // The seed is the caller's and moves on by one step per sample, for the kick too, although the
    // kick makes no use of the noise.
    void drum(double start, int kind, unsigned& seed) {
        double dur = kind == 0 ? 0.18 : kind == 1 ? 0.12 : 0.04;
        size_t s0 = static_cast<size_t>(start * kSampleRate);
        size_t n = static_cast<size_t>(dur * kSampleRate);
        if (buf.size() < s0 + n) buf.resize(s0 + n, 0.0);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            seed = seed * 1664525u + 1013904223u;
            // Takes 16 bits above the weak low ones: 0 to 65535 maps to -1 up to just under 1.
            double noise = ((seed >> 8) & 0xffff) / 32768.0 - 1.0;
            double v;
            if (kind == 0) {  // kick: falling sine
                // The pitch drops from 170 Hz at the start towards 50 Hz.
                phase += (50 + 120 * std::exp(-t * 30)) / kSampleRate;
                v = std::sin(2 * M_PI * phase) * std::exp(-t * 18) * 0.9;
            } else if (kind == 1) {  // snare: noise and tone
                phase += 190.0 / kSampleRate;
                v = (noise * 0.5 + std::sin(2 * M_PI * phase) * 0.3) * std::exp(-t * 28);
            } else {  // hat
                v = noise * 0.25 * std::exp(-t * 90);
            }
            buf[s0 + i] += v * 0.5;
        }
    }
};

}  // namespace

std::string songKey(const Song& s) {
    std::ostringstream k;
    // The leading tag stands for the rendering code itself. Change it whenever renderSong or Mixer
    // would sound different for the same fields, since the fields alone cannot show that.
    k << "synth-v2|" << s.name << "|" << s.bpm << "|" << s.root << "|" << s.repeats << "|" << s.lead << "|" << s.swing
      << "|" << s.drums << "|" << s.busy << "|" << s.seed;
    for (auto& c : s.chords) {
        k << "|";
        // The comma after each tone keeps chords distinct: {1, 12} gives "1,12," and {11, 2} gives
        // "11,2,".
        for (int n : c) k << n << ",";
    }
    return k.str();
}

std::vector<int16_t> renderSong(const Song& song) {
    Mixer m;
    double beat = 60.0 / song.bpm;
    unsigned seed = song.seed;
    // Returns 0 to n - 1, so n must be above zero; each chord therefore needs at least one tone.
    // The high bits are used because the low bits of such a generator repeat quickly.
    auto rnd = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    // one melody for the progression, repeated so the loop sounds composed
    std::vector<std::pair<int, double>> melody;  // (note or -1, beats)
    // The walk's position among the chord tones, carried from bar to bar so the line moves on
    // smoothly when the chord changes.
    int prev = 2;
    for (size_t bar = 0; bar < song.chords.size(); ++bar) {
        const auto& chord = song.chords[bar];
        int steps = song.busy ? 8 : 4;
        for (int i = 0; i < steps; ++i) {
            double len = song.busy ? 0.5 : 1.0;
            // Leaves a rest on the last beat of every second bar of a quarter-note melody.
            if (!song.busy && i == 3 && bar % 2 == 1) {
                melody.push_back({-1, len});
                continue;
            }
            int move = rnd(5) - 2;
            int idx = std::clamp(prev + move, 0, static_cast<int>(chord.size()) * 2 - 1);
            prev = idx;
            // The index spans two octaves of the chord. With {0, 4, 7}, index 4 is tone 4 % 3 = 1,
            // one octave up: 4 + 12 = 16.
            int note = chord[idx % chord.size()] + 12 * (idx / static_cast<int>(chord.size()));
            bool strong = i == 0 || (song.busy && i == 4);
            // Beats one and, in busy songs, three take a random chord tone instead. The walk still
            // continues from its own index, not from this note.
            if (strong) note = chord[rnd(static_cast<int>(chord.size()))] + 12;
            melody.push_back({note, len});
        }
    }
    double barLen = 4 * beat;
    for (int rep = 0; rep < song.repeats; ++rep) {
        double base = rep * barLen * song.chords.size();
        double t = base;
        for (auto& [note, len] : melody) {
            if (note >= 0) {
                double lt = len * beat;
                m.note(t, lt * 0.85, freq(song.root + 12 + note), song.lead, song.lead == 0 ? 0.16 : 0.3);
            }
            t += len * beat;
        }
        for (size_t bar = 0; bar < song.chords.size(); ++bar) {
            const auto& chord = song.chords[bar];
            double b0 = base + bar * barLen;
            // bass: root and fifth
            for (int q = 0; q < 4; ++q) {
                // Two octaves below the root, with a fifth added on beats two and four: root 60
                // and chord tone 0 give 36, 43, 36, 43.
                int bn = song.root - 24 + chord[0] + (q % 2 == 1 ? 7 : 0);
                m.note(b0 + q * beat, beat * 0.8, freq(bn), 1, 0.35);
            }
            // pad
            for (int tone : chord) m.note(b0, barLen * 0.95, freq(song.root + tone), 3, 0.06, 0.2, 0.3);
            if (song.drums) {
                for (int q = 0; q < 4; ++q) {
                    if (q % 2 == 0) m.drum(b0 + q * beat, 0, seed);
                    else m.drum(b0 + q * beat, 1, seed);
                    m.drum(b0 + q * beat, 2, seed);
                    // The off-beat hat sits halfway through the beat at swing 0; a swing of 0.1
                    // moves it to 0.6 of the beat.
                    m.drum(b0 + (q + 0.5 + song.swing) * beat, 2, seed);
                }
            }
        }
    }
    size_t total = static_cast<size_t>(song.repeats * barLen * song.chords.size() * kSampleRate);
    // Grows the buffer if the last sound ends before the loop does, so the copy below never reads
    // past its end.
    m.buf.resize(std::max(total, m.buf.size()));
    // fold the release tail back to the start so the loop joins without a click
    std::vector<double> out(m.buf.begin(), m.buf.begin() + static_cast<long>(total));
    // The index stays in range as long as the ring-out is shorter than the loop itself.
    for (size_t i = total; i < m.buf.size(); ++i) out[i - total] += m.buf[i];
    // The small floor avoids a division by zero when the song is silent.
    double peak = 1e-6;
    for (double v : out) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> pcm(out.size());
    // The loudest sample lands at 0.85 * 32767, about 27852, so nothing exceeds the 16-bit range.
    for (size_t i = 0; i < out.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(out[i] / peak * 0.85 * 32767));
    return pcm;
}

// Writes the 44-byte PCM header and then the samples. Bytes are split off by shifting, which gives
// the little-endian order of WAV on any machine.
std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> w;
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data. For 1000 samples
    // that is 2036.
    u32(36 + bytes);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    // The format tag for PCM, followed by the channel count of one. The byte rate and the 2-byte
    // block size below both assume mono 16-bit.
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    u32(bytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return w;
}

}  // namespace assetgen
