// websize levels FILE.mp3...            one line a file: how the game hears it
// websize decode IN.mp3 OUT.wav [GAIN]  the samples the game plays, as 16-bit WAV, GAIN dB added
// websize compare A.png B.png           how far apart two pictures look on screen
// The measuring and comparing steps of scripts/web-resources (which does the shrinking itself
// with lame and pngquant) and of its test.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "PictureDifference.h"
#include "SoundLevels.h"

namespace {

const char* kUsage =
    "usage: websize levels FILE.mp3...\n"
    "       websize decode IN.mp3 OUT.wav [GAIN_DB]\n"
    "       websize compare A.png B.png\n";

// The voice check's threshold: a sound's edges are where it first and last reaches -45 dBFS.
constexpr double kEdgeDb = -45;

void putLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// 16-bit PCM: what lame reads everywhere; the rounding lies 96 dB under full scale.
std::string wav16(const assetgen::Pcm& pcm, double gainDb) {
    const float gain = static_cast<float>(std::pow(10.0, gainDb / 20));
    const auto channels = static_cast<uint32_t>(pcm.channels), rate = static_cast<uint32_t>(pcm.rate);
    const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::string out = "RIFF";
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, channels, 2);
    putLe(out, rate, 4);
    putLe(out, rate * channels * 2, 4);
    putLe(out, channels * 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (float s : pcm.samples) {
        long v = std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32767.0f);
        putLe(out, static_cast<uint32_t>(static_cast<int16_t>(v)), 2);
    }
    return out;
}

// The largest magnitude of any channel in one frame: a sound that starts or stops at a large one
// clicks.
float frameMagnitude(const assetgen::Pcm& pcm, size_t frame) {
    float most = 0;
    for (int c = 0; c < pcm.channels; ++c)
        most = std::max(most, std::fabs(pcm.samples[frame * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)]));
    return most;
}

int levels(int argc, char** argv) {
    std::printf("file\trate\tchannels\tseconds\tintegrated\tmomentary_max\ttrue_peak\tlead\ttrail\tseam\tfirst\tlast\n");
    for (int i = 2; i < argc; ++i) {
        assetgen::Pcm pcm = assetgen::decodeMp3(argv[i]);
        assetgen::Levels l = assetgen::measureLevels(pcm);
        assetgen::QuietEdges edges = assetgen::quietEdges(pcm, kEdgeDb);
        const bool empty = pcm.frames() == 0;
        std::printf("%s\t%d\t%d\t%.4f\t%.3f\t%.3f\t%.3f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\n", argv[i], pcm.rate,
                    pcm.channels, pcm.seconds(), l.integrated, l.momentaryMax, l.truePeak, edges.lead, edges.trail,
                    assetgen::seamJump(pcm), empty ? 0.0 : frameMagnitude(pcm, 0),
                    empty ? 0.0 : frameMagnitude(pcm, pcm.frames() - 1));
    }
    return 0;
}

int decode(int argc, char** argv) {
    if (argc != 4 && argc != 5) throw std::invalid_argument(kUsage);
    double gainDb = argc == 5 ? std::stod(argv[4]) : 0;
    std::ofstream out(argv[3], std::ios::binary);
    out << wav16(assetgen::decodeMp3(argv[2]), gainDb);
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    return 0;
}

int compare(int argc, char** argv) {
    if (argc != 4) throw std::invalid_argument(kUsage);
    websize::PictureDifference d = websize::comparePictures(argv[2], argv[3]);
    std::printf("max_channel\tmean_channel\tpsnr\tdiffering_pixels\tfar_pixels\tpixels\n");
    std::printf("%d\t%.4f\t%.2f\t%ld\t%ld\t%ld\n", d.maxChannel, d.meanChannel, std::min(d.psnr, 999.0),
                d.differingPixels, d.farPixels, d.pixels);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "levels") return levels(argc, argv);
        if (command == "decode") return decode(argc, argv);
        if (command == "compare") return compare(argc, argv);
        std::cerr << kUsage;
        return 2;
    } catch (const std::invalid_argument& e) {
        std::cerr << e.what();
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "websize: " << e.what() << "\n";
        return 1;
    }
}
