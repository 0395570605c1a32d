/*
 * Makes each sound once, keeps the mp3 under a hash of its recipe, and copies it to the output
 * folder from there. On a miss the samples are encoded in a scratch folder, corrected for loudness
 * if asked, and moved into the cache; hit or miss, the target is then written from the cached
 * file.
 */
#include "SoundCache.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <mutex>

#include "Files.h"
#include "Mastering.h"

namespace assetgen {

namespace {

// Part of every hash, so changing it makes all sounds anew.
constexpr const char* kSoundVersion = "sound-v4";
std::mutex logLock;

}  // namespace

bool cachedSound(const SoundContext& ctx, const std::string& output, const std::string& key,
                 const std::function<Pcm(const std::string& tmp)>& make, int bitrate, double exactLufs) {
    // Only these three values are hashed, so key must cover whatever else shapes the result,
    // including what make does and exactLufs.
    std::string id = hex(fnv1a(std::string(kSoundVersion) + "|" + std::to_string(bitrate) + "|" + key));
    std::string cachedMp3 = ctx.cacheDir + "/" + id + ".mp3";
    std::string target = ctx.outDir + "/" + output;
    bool made = false;
    if (!fileExists(cachedMp3)) {
        // scratch files live in a folder of their own per output, so parallel jobs never share one
        std::string tmpDir = ctx.cacheDir + "/tmp_" + hex(fnv1a(output));
        // Clears what an interrupted run may have left.
        std::filesystem::remove_all(tmpDir);
        std::filesystem::create_directories(tmpDir);
        std::string tmp = tmpDir + "/";
        Pcm pcm = make(tmp);
        // Captures pcm by reference, so the second call encodes the rescaled samples.
        auto encode = [&] {
            writeIfChanged(tmp + "out.wav", wavFile(pcm));
            run("lame --quiet --noreplaygain -b " + std::to_string(bitrate) + " " + tmp + "out.wav " + tmp + "out.mp3");
        };
        encode();
        // the encoder takes a few tenths of a LU off; a sound held to one loudness gets them back
        if (std::isfinite(exactLufs)) {
            double off = exactLufs - measureLevels(decodeMp3(tmp + "out.mp3")).integrated;
            if (std::fabs(off) > 0.05) {
                // A file 0.3 LU too quiet gets a gain of 10^(0.3 / 20), about 1.035.
                float g = static_cast<float>(std::pow(10.0, off / 20));
                for (float& s : pcm.samples) s *= g;
                encode();
            }
        }
        // Moved in only when finished, so a failure earlier leaves no cache entry.
        std::filesystem::rename(tmp + "out.mp3", cachedMp3);
        std::filesystem::remove_all(tmpDir);
        made = true;
    }
    if (writeIfChanged(target, readFile(cachedMp3))) {
        std::lock_guard<std::mutex> lock(logLock);
        std::cout << (made ? "made   " : "cached ") << output << "\n";
        return true;
    }
    return false;
}

Pcm monoPcmOf(const std::string& file, const std::string& tmp) {
    // Raw output has no header, so the read below must name the same rate and channel count.
    run("sox -R " + file + " -t raw -e floating-point -b 32 -r " + std::to_string(kRate) + " -c 1 " + tmp + "mono.f32");
    return readFloatFile(tmp + "mono.f32", kRate, 1);
}

}  // namespace assetgen
