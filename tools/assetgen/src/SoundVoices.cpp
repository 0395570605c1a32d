#include "SoundVoices.h"

#include <plist/plist.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "Files.h"
#include "Mastering.h"
#include "SoundCache.h"

namespace assetgen {

namespace {

// One speaker's espeak-ng settings on the Mandarin voice: a variant (timbre), pitch (0-99) and
// speed (words a minute).
struct Speaker {
    std::string variant;
    int pitch, speed;
};

// Each girl her own variant, and a pitch and pace that fit her.
const std::vector<Speaker>& girlSpeakers() {
    static const std::vector<Speaker> s = {
        {"Alicia", 62, 160}, {"Annie", 70, 170}, {"f2", 58, 150},    {"steph", 74, 175},  {"belinda", 66, 155},
        {"f4", 80, 168},     {"linda", 56, 145}, {"Andrea", 72, 180}, {"f3", 64, 162},    {"steph2", 78, 158},
        {"anika", 68, 172},  {"f5", 60, 166},    {"steph3", 76, 152}, {"f1", 84, 176},    {"aunty", 82, 148},
    };
    return s;
}

const Speaker kPartTimer = {"m2", 52, 175};

struct Line {
    Speaker who;
    std::string text;
};

// The part-timer's greetings are one line each; a crowd murmur is three customers at once.
const std::map<std::string, std::vector<Line>>& fixedVoices() {
    static const std::map<std::string, std::vector<Line>> r = {
        {"voice/male01_0.mp3", {{kPartTimer, "欢迎光临！"}}},
        {"voice/male01_1.mp3", {{kPartTimer, "好，今天也要加油干！"}}},
        {"voice/gaya00.mp3", {{{"m1", 35, 170}, "这家的牛肉饭真好吃。"}, {{"f2", 65, 182}, "再来一碗吧。"},
                              {{"m4", 46, 160}, "老板，结账！"}}},
        {"voice/gaya01.mp3", {{{"f3", 72, 176}, "今天人好多啊。"}, {{"m5", 40, 165}, "排队排了好久。"},
                              {{"grandpa", 30, 140}, "我要大碗的。"}}},
        {"voice/gaya02.mp3", {{{"m6", 55, 185}, "快点快点，要迟到了。"}, {{"grandma", 60, 150}, "好香啊！"},
                              {{"m7", 38, 160}, "味道不错嘛。"}}},
        {"voice/gaya03.mp3", {{{"m3", 32, 150}, "加一个生鸡蛋。"}, {{"f4", 66, 178}, "下次还来这里吧。"},
                              {{"adam", 48, 170}, "座位满了呢。"}}},
        {"voice/gaya04.mp3", {{{"david", 44, 175}, "哇，好热闹。"}, {{"f5", 73, 184}, "真的好好吃！"},
                              {{"max", 36, 158}, "吃饱了，走吧。"}}},
    };
    return r;
}

// Voices stand well over the music; the level is of the loudest 400 ms.
constexpr LevelTarget kVoiceLevel{-12, false, -3, true};
// What counts as sound at the edges of a voice file (above the -45 dBFS the checks use, so the
// encoder's smearing never leaves a quiet edge), and how much lead-in and ring-out it keeps.
constexpr double kVoiceEdgeDb = -40, kVoiceKeepSeconds = 0.015;

std::string keyOf(const Speaker& s) { return s.variant + "|" + std::to_string(s.pitch) + "|" + std::to_string(s.speed); }

std::string espeak(const Speaker& s, const std::string& text, const std::string& wav) {
    return "espeak-ng -v cmn+" + s.variant + " -p " + std::to_string(s.pitch) + " -s " + std::to_string(s.speed) + " -w " +
           wav + " " + shellQuote(text);
}

// Two speakers with the same settings would sound alike, and two girls must not share a timbre.
void checkSpeakersDiffer() {
    std::set<std::string> settings, girlVariants;
    auto add = [&](const Speaker& s) {
        if (!settings.insert(keyOf(s)).second) throw std::runtime_error("two voices share the settings " + keyOf(s));
    };
    for (const Speaker& s : girlSpeakers()) {
        add(s);
        if (!girlVariants.insert(s.variant).second) throw std::runtime_error("two girls share the voice " + s.variant);
    }
    add(kPartTimer);
    for (auto& [path, lines] : fixedVoices())
        for (const Line& l : lines)
            if (keyOf(l.who) != keyOf(kPartTimer)) add(l.who);
}

// espeak-ng's voice has sharp peaks: a fast compressor and sox's soft limiter even them so the
// words can stand well over the music without the peaks passing the ceiling (in float, so no
// stage clips).
const std::string kVoiceShaping =
    "gain -6 highpass 80 compand 0.001,0.1 6:-70,-50,-30,-14,0,-8 -4 -90 0.001 gain -n gain -l 7 gain -n -3";

Pcm finishVoice(const std::string& wav, const std::string& name, const std::string& tmp) {
    run("sox -R " + wav + " -e floating-point -b 32 " + tmp + "shaped.wav " + kVoiceShaping);
    Pcm pcm = monoPcmOf(tmp + "shaped.wav", tmp);
    setLevel(pcm, kVoiceLevel, name);
    trimQuiet(pcm, kVoiceEdgeDb, kVoiceKeepSeconds);
    return pcm;
}

Pcm speakLines(const std::vector<Line>& lines, const std::string& name, const std::string& tmp) {
    if (lines.size() == 1) {
        run(espeak(lines[0].who, lines[0].text, tmp + "a.wav"));
        return finishVoice(tmp + "a.wav", name, tmp);
    }
    // a murmur: several people at once, a little apart, softened
    std::string mix = "sox -R -m";
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string part = tmp + "p" + std::to_string(i) + ".wav", padded = tmp + "q" + std::to_string(i) + ".wav";
        run(espeak(lines[i].who, lines[i].text, part) + " && sox -R " + part + " -r 44100 " + padded + " pad " +
            std::to_string(0.35 * static_cast<double>(i)));
        mix += " " + padded;
    }
    run(mix + " " + tmp + "mix.wav lowpass 3000 reverb 50");
    return finishVoice(tmp + "mix.wav", name, tmp);
}

const std::string kVoiceVersion =
    "voice-v2|" + levelKey(kVoiceLevel) + "|" + std::to_string(kVoiceEdgeDb) + "|" + kVoiceShaping;

}  // namespace

bool makeFixedVoice(const SoundContext& ctx, const std::string& path) {
    auto it = fixedVoices().find(path);
    if (it == fixedVoices().end()) throw std::runtime_error("no voice recipe for " + path);
    checkSpeakersDiffer();
    std::string key = kVoiceVersion;
    for (const Line& l : it->second) key += "\n" + keyOf(l.who) + "|" + l.text;
    return cachedSound(ctx, path, key, [&](const std::string& tmp) { return speakLines(it->second, path, tmp); }, 64);
}

std::vector<GirlTalkVoice> readGirlTalks(const std::string& file, int girl, std::vector<std::string>* rejected) {
    std::vector<uint8_t> bytes = readFile(file);
    std::vector<GirlTalkVoice> out;
    if (bytes.empty()) return out;
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &root);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        if (root) plist_free(root);
        throw std::runtime_error(file + ": not a property-list dictionary");
    }
    auto str = [](plist_t node) -> std::string {
        if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
        char* v = nullptr;
        plist_get_string_val(node, &v);
        std::string s = v ? v : "";
        free(v);
        return s;
    };
    for (const char* kind : {"default", "start", "present", "end"}) {
        plist_t arr = plist_dict_get_item(root, kind);
        if (!arr || plist_get_node_type(arr) != PLIST_ARRAY) continue;
        for (uint32_t i = 0; i < plist_array_get_size(arr); ++i) {
            plist_t talk = plist_array_get_item(arr, i);
            if (plist_get_node_type(talk) != PLIST_DICT) continue;
            std::string voice = str(plist_dict_get_item(talk, "voice"));
            std::string text = str(plist_dict_get_item(talk, "text"));
            if (voice.empty()) continue;
            bool safe = voice.find("..") == std::string::npos && voice[0] != '/' &&
                        voice.find('\\') == std::string::npos && voice.size() > 4 &&
                        voice.compare(voice.size() - 4, 4, ".mp3") == 0;
            if (!safe) {
                if (rejected) rejected->push_back(voice);
                continue;
            }
            for (size_t p; (p = text.find("\\n")) != std::string::npos;) text.replace(p, 2, "，");  // a line break is a pause
            out.push_back({voice, text, girl});
        }
    }
    plist_free(root);
    return out;
}

std::vector<GirlTalkVoice> readAllGirlTalks(const std::string& girlDir) {
    std::vector<GirlTalkVoice> talks;
    for (int g = 0; g < 100; ++g) {
        char name[32];
        std::snprintf(name, sizeof name, "/_girl%02d.plist", g);
        std::string file = girlDir + name;
        if (!fileExists(file)) continue;
        std::vector<std::string> rejected;
        auto t = readGirlTalks(file, g, &rejected);
        for (auto& r : rejected) std::cerr << file << ": voice name '" << r << "' skipped (must be a relative .mp3 name)\n";
        talks.insert(talks.end(), t.begin(), t.end());
    }
    return talks;
}

int makeGirlVoices(const std::string& girlDir, const SoundContext& ctx) {
    checkSpeakersDiffer();
    // one file per voice name: the first talk that names it decides its text
    std::set<std::string> seen;
    std::vector<GirlTalkVoice> unique;
    for (auto& t : readAllGirlTalks(girlDir))
        if (seen.insert(t.voice).second) unique.push_back(t);
    std::atomic<int> made{0};
    parallelFor(ctx.jobs, unique.size(), [&](size_t i) {
        const GirlTalkVoice& t = unique[i];
        if (t.girl >= static_cast<int>(girlSpeakers().size()))
            throw std::runtime_error("no voice settings for girl " + std::to_string(t.girl));
        const Speaker& who = girlSpeakers()[static_cast<size_t>(t.girl)];
        std::string text = t.text.empty() ? "嗯。" : t.text;
        std::string output = "voice/" + t.voice;
        std::string key = kVoiceVersion + "\ngirl|" + keyOf(who) + "|" + text;
        if (cachedSound(ctx, output, key, [&](const std::string& tmp) {
                run(espeak(who, text, tmp + "a.wav"));
                return finishVoice(tmp + "a.wav", output, tmp);
            }, 64))
            ++made;
    });
    // voices of talks that no longer exist are removed, so the pack holds exactly what the talks name
    keepOnly(ctx.cacheDir + "/girl_voices.list", ctx.outDir + "/voice", seen);
    return made;
}

}  // namespace assetgen
