// Sound effects (sox), music and musical jingles (our scores played by FluidSynth) and voices
// (espeak-ng), levelled by EBU R128 loudness, encoded to MP3 with lame and cached by the hash
// of what makes them.
#pragma once
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

struct SoundContext {
    std::string outDir, cacheDir;
    int jobs = 4;
};

// Makes every effect, music and voice entry of the manifest. Returns how many were made anew.
int makeManifestSounds(const std::vector<Entry>& entries, const SoundContext& ctx);
// Speaks every talk of the girl files found in girlDir ("_girl%02d.plist"). Returns how many were made anew.
int makeGirlVoices(const std::string& girlDir, const SoundContext& ctx);

struct GirlTalkVoice {
    std::string voice;  // the talk's "voice" value
    std::string text;   // the talk's "text", line breaks as pauses
    int girl = 0;
};
// Every talk with a usable voice name in one girl file; names that would leave the voice folder are skipped.
std::vector<GirlTalkVoice> readGirlTalks(const std::string& file, int girl, std::vector<std::string>* rejected);
// Every talk of every girl file in girlDir.
std::vector<GirlTalkVoice> readAllGirlTalks(const std::string& girlDir);

// The markdown table of the loudness and peak of every sound in `resDir` (girl voices one row a girl).
std::string soundLevelTable(const std::vector<Entry>& entries, const std::string& girlDir, const std::string& resDir);

}  // namespace assetgen
