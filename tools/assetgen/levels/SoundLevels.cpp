/*
 * Turns an MP3 file into interleaved float samples and measures them: loudness, true peak, the
 * step at a loop's seam and the quiet stretches at both ends. Data runs one way, from decodeMp3
 * into a Pcm that the other functions only read, so they can be called in any order. Decoder and
 * loudness handles sit in unique_ptrs, so a throw part-way still frees them. Channel c of frame f
 * is at index f * channels + c.
 */
#include "SoundLevels.h"

#include <ebur128.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace assetgen {

Pcm decodeMp3(const std::string& path) {
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &err), mpg123_delete);
    if (!h) throw std::runtime_error("mpg123: " + std::string(mpg123_plain_strerror(err)));
    // ADD_FLAGS ors its bits into the flags already set, so the second call below keeps gapless
    // decoding on.
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT, 0);
    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) throw std::runtime_error("cannot open " + path);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32)
        throw std::runtime_error(path + ": no float output from the decoder");
    Pcm pcm;
    pcm.rate = static_cast<int>(rate);
    pcm.channels = channels;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        size_t got = 0;
        int rc = mpg123_read(h.get(), buf.data(), buf.size(), &got);
        const float* f = reinterpret_cast<const float*>(buf.data());
        // Samples are kept before rc is looked at, because the read that reports the end can still
        // carry data. got counts bytes: 4096 of them make 1024 floats.
        pcm.samples.insert(pcm.samples.end(), f, f + got / sizeof(float));
        if (rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) throw std::runtime_error(path + ": " + mpg123_strerror(h.get()));
    }
    mpg123_close(h.get());
    return pcm;
}

Levels measureLevels(const Pcm& pcm) {
    if (pcm.channels <= 0 || pcm.rate <= 0) throw std::runtime_error("no sound to measure");
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
        ebur128_init(static_cast<unsigned>(pcm.channels), static_cast<unsigned long>(pcm.rate),
                     EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!st) throw std::runtime_error("libebur128 could not start");
    Levels l;
    l.seconds = pcm.seconds();
    l.momentaryMax = -HUGE_VAL;
    // fed in 100 ms steps so the loudest 400 ms window is seen; a sound shorter than one window
    // is measured with silence after it, as a listener hears it
    size_t step = static_cast<size_t>(pcm.rate / 10), frames = pcm.frames();
    // At 44100 Hz a step is 4410 frames and the least length 17640, so a sound of 5000 frames is
    // followed by 12640 frames of zeros.
    size_t padded = std::max(frames, static_cast<size_t>(pcm.rate * 4 / 10));
    std::vector<float> chunk;
    for (size_t at = 0; at < padded; at += step) {
        size_t n = std::min(step, padded - at);
        chunk.assign(n * static_cast<size_t>(pcm.channels), 0.f);
        if (at < frames) {
            size_t real = std::min(n, frames - at) * static_cast<size_t>(pcm.channels);
            std::copy_n(pcm.samples.begin() + static_cast<long>(at * static_cast<size_t>(pcm.channels)), real, chunk.begin());
        }
        ebur128_add_frames_float(st.get(), chunk.data(), n);
        double m = -HUGE_VAL;
        // A reading counts only once 400 ms are in: at 44100 Hz the first one used comes after the
        // fourth step, 13230 + 4410 = 17640.
        if (ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS && at + n >= static_cast<size_t>(pcm.rate * 4 / 10))
            l.momentaryMax = std::max(l.momentaryMax, m);
    }
    ebur128_loudness_global(st.get(), &l.integrated);
    double peak = 0;
    for (unsigned c = 0; c < static_cast<unsigned>(pcm.channels); ++c) {
        double p = 0;
        ebur128_true_peak(st.get(), c, &p);
        peak = std::max(peak, p);
    }
    // Linear peak to decibels, where 0.5 gives about -6.02; pure silence takes minus infinity
    // without calling log10 on zero.
    l.truePeak = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
    return l;
}

double seamJump(const Pcm& pcm) {
    size_t frames = pcm.frames(), ch = static_cast<size_t>(pcm.channels);
    if (frames < 2) return 0;
    double jump = 0;
    for (size_t c = 0; c < ch; ++c)
        jump = std::max(jump, static_cast<double>(std::fabs(pcm.samples[(frames - 1) * ch + c] - pcm.samples[c])));
    return jump;
}

// The two scans close in from both ends, and a frame is loud when one channel reaches the
// threshold; -60 dB is 0.001 of full scale. If the whole sound is quiet, first runs to the end and
// last stays there, so lead is the full length and trail is 0.
QuietEdges quietEdges(const Pcm& pcm, double thresholdDb) {
    float threshold = static_cast<float>(std::pow(10.0, thresholdDb / 20));
    size_t ch = static_cast<size_t>(std::max(1, pcm.channels)), frames = pcm.frames();
    auto loud = [&](size_t f) {
        for (size_t c = 0; c < ch; ++c)
            if (std::fabs(pcm.samples[f * ch + c]) >= threshold) return true;
        return false;
    };
    size_t first = 0, last = frames;
    while (first < frames && !loud(first)) ++first;
    while (last > first && !loud(last - 1)) --last;
    return {static_cast<double>(first) / pcm.rate, static_cast<double>(frames - last) / pcm.rate};
}

}  // namespace assetgen
