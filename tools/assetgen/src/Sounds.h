// Sound effects (sox), music loops (our synthesiser) and voices (espeak-ng), all encoded to MP3
// with lame and cached by the hash of what makes them.
#pragma once
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

struct SoundJob {
    std::string output;  // path relative to the resource folder
    std::string key;     // changes whenever the sound would change
    std::string kind;    // effect, music, voice
};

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
    std::string text;   // the talk's "text", line breaks as spaces
    int girl = 0;
};
// Every talk with a usable voice name in one girl file; names that would leave the voice folder are skipped.
std::vector<GirlTalkVoice> readGirlTalks(const std::string& file, int girl, std::vector<std::string>* rejected);

}  // namespace assetgen
