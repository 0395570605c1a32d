// The sounds of the generated pack as a player hears them: music loops at one loudness with no
// click where they start again, nothing near clipping, voices without dead air at their edges.
// The files are decoded as the game decodes them (gapless MP3).
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SoundLevels.h"

namespace fs = std::filesystem;
using assetgen::Pcm;

namespace {

const std::string kGenerated = BEEFBOWL_GENERATED_RESOURCES;
const std::string kSource = BEEFBOWL_SOURCE_RESOURCES;

constexpr double kMusicLufs = -16, kMusicToleranceLu = 1, kPeakCeilingDbtp = -1;
// A step this large between the last and the first sample is a click; the loops' ordinary
// sample-to-sample steps stay well under it.
constexpr double kSeamJumpMax = 0.05;
constexpr double kVoiceEdgeDb = -45, kVoiceEdgeSeconds = 0.05;

// Manifest paths of one kind.
std::vector<std::string> listed(const std::string& kind) {
    std::ifstream in(kSource + "/manifest.txt");
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string k, path;
        s >> k >> path;
        if (k == kind) out.push_back(path);
    }
    return out;
}

// Every girl voice, as the game asks for it.
std::set<std::string> girlVoices() {
    std::set<std::string> out;
    for (int g = 0; g < 100; ++g) {
        char name[64];
        std::snprintf(name, sizeof name, "/girlplist/_girl%02d.plist", g);
        std::ifstream in(kSource + name, std::ios::binary);
        if (!in) continue;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        plist_t root = nullptr;
        plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
        if (!root) continue;
        for (const char* kind : {"default", "start", "present", "end"}) {
            plist_t arr = plist_dict_get_item(root, kind);
            if (!arr || plist_get_node_type(arr) != PLIST_ARRAY) continue;
            for (uint32_t i = 0; i < plist_array_get_size(arr); ++i) {
                plist_t v = plist_dict_get_item(plist_array_get_item(arr, i), "voice");
                if (!v || plist_get_node_type(v) != PLIST_STRING) continue;
                char* s = nullptr;
                plist_get_string_val(v, &s);
                if (s && *s) out.insert(std::string("voice/") + s);
                std::free(s);
            }
        }
        plist_free(root);
    }
    return out;
}

Pcm decoded(const std::string& path) {
    Pcm pcm = assetgen::decodeMp3(kGenerated + "/" + path);
    EXPECT_GT(pcm.frames(), 0u) << path;
    return pcm;
}

Pcm tone(double seconds, double amplitude, int channels, double hz = 1000) {
    Pcm p;
    p.channels = channels;
    for (size_t i = 0; i < static_cast<size_t>(seconds * p.rate); ++i)
        for (int c = 0; c < channels; ++c)
            p.samples.push_back(static_cast<float>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / p.rate)));
    return p;
}

}  // namespace

TEST(SoundMeasures, ReadKnownSignalsRight) {
    // EBU reference: a 1 kHz sine at -23 dBFS in both channels reads -23 LUFS
    Pcm sine = tone(10, std::pow(10.0, -23.0 / 20), 2);
    assetgen::Levels l = assetgen::measureLevels(sine);
    EXPECT_NEAR(l.integrated, -23, 0.1);
    EXPECT_NEAR(l.momentaryMax, -23, 0.1);
    EXPECT_NEAR(l.truePeak, -23, 0.1);
    EXPECT_NEAR(l.seconds, 10, 1e-6);

    // a sine of whole periods loops without a jump; a cut mid-wave jumps
    EXPECT_LT(assetgen::seamJump(tone(1, 0.5, 2, 100)), 0.04);
    EXPECT_GT(assetgen::seamJump(tone(1.0025, 0.5, 1, 100)), 0.4);

    Pcm quiet;
    quiet.samples.assign(441, 0.f);                                  // 10 ms of silence
    for (int i = 0; i < 882; ++i) quiet.samples.push_back(0.5f);     // 20 ms of sound
    quiet.samples.insert(quiet.samples.end(), 4410, 0.001f);         // 100 ms under -45 dBFS
    assetgen::QuietEdges e = assetgen::quietEdges(quiet, -45);
    EXPECT_NEAR(e.lead, 0.010, 1e-4);
    EXPECT_NEAR(e.trail, 0.100, 1e-4);
    EXPECT_EQ(assetgen::quietEdges(Pcm{}, -45).lead, 0);
}

TEST(SoundLevels, EveryMusicLoopIsAtOneLoudnessAndJoinsWithoutAClick) {
    std::vector<std::string> music = listed("music");
    ASSERT_FALSE(music.empty());
    for (const std::string& path : music) {
        Pcm pcm = decoded(path);
        if (pcm.frames() == 0) continue;
        assetgen::Levels l = assetgen::measureLevels(pcm);
        EXPECT_NEAR(l.integrated, kMusicLufs, kMusicToleranceLu) << path;
        EXPECT_LT(l.truePeak, kPeakCeilingDbtp) << path;
        EXPECT_LT(assetgen::seamJump(pcm), kSeamJumpMax) << path;
        EXPECT_GT(l.seconds, 15) << path << " is too short to loop unnoticed";
    }
}

TEST(SoundLevels, NoEffectOrVoiceComesNearClipping) {
    std::vector<std::string> all = listed("effect");
    for (const std::string& v : listed("voice")) all.push_back(v);
    for (const std::string& v : girlVoices()) all.push_back(v);
    ASSERT_GT(all.size(), 20u);
    for (const std::string& path : all) {
        Pcm pcm = decoded(path);
        if (pcm.frames() == 0) continue;
        EXPECT_LT(assetgen::measureLevels(pcm).truePeak, kPeakCeilingDbtp) << path;
    }
}

TEST(SoundLevels, EveryVoiceStartsAndEndsWithSound) {
    std::vector<std::string> voices = listed("voice");
    for (const std::string& v : girlVoices()) voices.push_back(v);
    ASSERT_GT(voices.size(), 7u);
    for (const std::string& path : voices) {
        Pcm pcm = decoded(path);
        if (pcm.frames() == 0) continue;
        assetgen::QuietEdges e = assetgen::quietEdges(pcm, kVoiceEdgeDb);
        EXPECT_LE(e.lead, kVoiceEdgeSeconds) << path << " starts with silence";
        EXPECT_LE(e.trail, kVoiceEdgeSeconds) << path << " ends with silence";
    }
}
