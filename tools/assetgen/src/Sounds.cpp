#include "Sounds.h"

#include <plist/plist.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "Files.h"
#include "Synth.h"

namespace assetgen {

namespace {

constexpr const char* kSoundVersion = "sound-v2";

// Each effect: sox commands; {o} is the WAV to make, {t} a scratch prefix.
const std::map<std::string, std::vector<std::string>>& effectRecipes() {
    static const std::map<std::string, std::vector<std::string>> r = {
        {"bgm_se/btn.mp3", {"sox -n -r 44100 -c 1 {o} synth 0.09 sine 880-1500 fade 0 0.09 0.07 gain -4"}},
        {"bgm_se/error.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 0.13 square 233 lowpass 2000 fade 0 0.13 0.03 gain -14 pad 0 0.05",
          "sox {t}a.wav {t}a.wav {o}"}},
        {"bgm_se/coin.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 0.07 square 988 gain -16",
          "sox -n -r 44100 -c 1 {t}b.wav synth 0.35 square 1319 fade 0 0.35 0.3 gain -16", "sox {t}a.wav {t}b.wav {o}"}},
        {"bgm_se/blink1.mp3",
         {"sox -n -r 44100 -c 1 {o} synth 0.16 sine 1200-2600 tremolo 40 60 fade 0 0.16 0.1 gain -6"}},
        {"bgm_se/curtain-open1.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 0.9 brownnoise tremolo 26 80 highpass 200 fade 0.05 0.9 0.3 gain -2",
          "sox -n -r 44100 -c 1 {t}b.wav synth 0.15 sine 90 fade 0 0.15 0.1 gain -4 pad 0.8", "sox -m {t}a.wav {t}b.wav {o}"}},
        {"bgm_se/switch1.mp3", {"sox -n -r 44100 -c 1 {o} synth 0.035 square 1800 fade 0 0.035 0.025 gain -10"}},
        {"bgm_se/shock3.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 0.7 sawtooth 900-90 lowpass 2500 fade 0 0.7 0.4 gain -10",
          "sox -n -r 44100 -c 1 {t}b.wav synth 0.5 whitenoise lowpass 1200 fade 0 0.5 0.45 gain -12",
          "sox -m {t}a.wav {t}b.wav {o}"}},
        {"bgm_se/trumpet1.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 0.13 sawtooth 523 lowpass 2500 fade 0.01 0.13 0.03 gain -12",
          "sox -n -r 44100 -c 1 {t}b.wav synth 0.13 sawtooth 659 lowpass 2500 fade 0.01 0.13 0.03 gain -12",
          "sox -n -r 44100 -c 1 {t}c.wav synth 0.13 sawtooth 784 lowpass 2500 fade 0.01 0.13 0.03 gain -12",
          "sox -n -r 44100 -c 1 {t}d.wav synth 0.7 sawtooth 1047 lowpass 2500 tremolo 6 20 fade 0.01 0.7 0.3 gain -12",
          "sox {t}a.wav {t}b.wav {t}c.wav {t}d.wav {o} reverb 30"}},
        {"bgm_se/gong-played2.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 2.6 sine 98 tremolo 3 30 fade 0 2.6 2.5 gain -4",
          "sox -n -r 44100 -c 1 {t}b.wav synth 2.6 sine 147.5 fade 0 2.6 2.2 gain -10",
          "sox -n -r 44100 -c 1 {t}c.wav synth 1.2 sine 263 fade 0 1.2 1.1 gain -14", "sox -m {t}a.wav {t}b.wav {t}c.wav {o}"}},
        {"bgm_se/microwave-tin1.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 1.3 sine 2093 fade 0 1.3 1.25 gain -6",
          "sox -n -r 44100 -c 1 {t}b.wav synth 1.3 sine 4186 fade 0 1.3 0.9 gain -16", "sox -m {t}a.wav {t}b.wav {o}"}},
        {"bgm_se/clearing1.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 0.11 sine 1047 fade 0 0.11 0.05 gain -6",
          "sox -n -r 44100 -c 1 {t}b.wav synth 0.11 sine 1319 fade 0 0.11 0.05 gain -6",
          "sox -n -r 44100 -c 1 {t}c.wav synth 0.11 sine 1568 fade 0 0.11 0.05 gain -6",
          "sox -n -r 44100 -c 1 {t}d.wav synth 0.6 sine 2093 fade 0 0.6 0.5 gain -6",
          "sox {t}a.wav {t}b.wav {t}c.wav {t}d.wav {o} reverb 40"}},
        {"bgm_se/decision21.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 0.08 triangle 1568 fade 0 0.08 0.03 gain -6",
          "sox -n -r 44100 -c 1 {t}b.wav synth 0.08 triangle 2093 fade 0 0.08 0.03 gain -6",
          "sox -n -r 44100 -c 1 {t}c.wav synth 0.08 triangle 2637 fade 0 0.08 0.03 gain -6",
          "sox -n -r 44100 -c 1 {t}d.wav synth 0.9 triangle 3136 tremolo 12 40 fade 0 0.9 0.8 gain -8",
          "sox {t}a.wav {t}b.wav {t}c.wav {t}d.wav {o} reverb 60"}},
        {"bgm_se/gun2.mp3",
         {"sox -n -r 44100 -c 1 {t}a.wav synth 0.45 whitenoise lowpass 3500 fade 0 0.45 0.42 gain 2",
          "sox -n -r 44100 -c 1 {t}b.wav synth 0.25 sine 70-40 fade 0 0.25 0.2 gain -2", "sox -m {t}a.wav {t}b.wav {o}"}},
    };
    return r;
}

const std::map<std::string, Song>& songs() {
    static const std::map<std::string, Song> s = [] {
        std::map<std::string, Song> m;
        Song shop;
        shop.name = "shop";
        shop.bpm = 124;
        shop.root = 60;
        shop.chords = {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {-3, 0, 4}, {2, 5, 9}, {7, 11, 14}};
        shop.lead = 0;
        shop.seed = 3;
        m["bgm_se/main.mp3"] = shop;
        Song fever;
        fever.name = "fever";
        fever.bpm = 168;
        fever.root = 62;
        fever.chords = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}, {7, 11, 14}};
        fever.busy = true;
        fever.repeats = 2;
        fever.seed = 9;
        m["bgm_se/fever.mp3"] = fever;
        Song girl;
        girl.name = "girl";
        girl.bpm = 92;
        girl.root = 65;
        girl.chords = {{0, 4, 7, 11}, {-3, 0, 4, 7}, {2, 5, 9, 12}, {7, 11, 14, 17}};
        girl.lead = 2;
        girl.drums = false;
        girl.repeats = 3;
        girl.seed = 5;
        m["bgm_se/girl.mp3"] = girl;
        Song op;
        op.name = "opening";
        op.bpm = 104;
        op.root = 57;
        op.chords = {{0, 3, 7}, {5, 8, 12}, {-2, 2, 5}, {3, 7, 10}, {0, 3, 7}, {5, 8, 12}, {7, 11, 14}, {7, 11, 14}};
        op.lead = 1;
        op.seed = 21;
        op.repeats = 2;
        m["bgm_se/op.mp3"] = op;
        return m;
    }();
    return s;
}

struct VoiceLine {
    std::string voice;  // espeak-ng voice
    int pitch, speed;
    std::string text;
};

const std::map<std::string, std::vector<VoiceLine>>& voiceRecipes() {
    static const std::map<std::string, std::vector<VoiceLine>> r = {
        {"voice/male01_0.mp3", {{"cmn", 42, 165, "欢迎光临！"}}},
        {"voice/male01_1.mp3", {{"cmn", 45, 170, "好，今天也要加油干！"}}},
        {"voice/gaya00.mp3", {{"cmn", 35, 170, "这家的牛肉饭真好吃。"}, {"cmn+f2", 65, 180, "再来一碗吧。"},
                              {"cmn", 50, 160, "老板，结账！"}}},
        {"voice/gaya01.mp3", {{"cmn+f3", 70, 175, "今天人好多啊。"}, {"cmn", 40, 165, "排队排了好久。"},
                              {"cmn+m3", 30, 150, "我要大碗的。"}}},
        {"voice/gaya02.mp3", {{"cmn", 55, 180, "快点快点，要迟到了。"}, {"cmn+f2", 60, 170, "好香啊！"},
                              {"cmn", 38, 160, "味道不错嘛。"}}},
        {"voice/gaya03.mp3", {{"cmn+m3", 32, 150, "加一个生鸡蛋。"}, {"cmn+f4", 68, 175, "下次还来这里吧。"},
                              {"cmn", 48, 170, "座位满了呢。"}}},
        {"voice/gaya04.mp3", {{"cmn", 44, 175, "哇，好热闹。"}, {"cmn+f3", 72, 180, "真的好好吃！"},
                              {"cmn+m2", 36, 160, "吃饱了，走吧。"}}},
    };
    return r;
}

std::string voiceCommands(const std::vector<VoiceLine>& lines, const std::string& wav, const std::string& tmp) {
    std::string cmd;
    if (lines.size() == 1) {
        const VoiceLine& l = lines[0];
        cmd = "espeak-ng -v " + l.voice + " -p " + std::to_string(l.pitch) + " -s " + std::to_string(l.speed) + " -w " +
              tmp + "a.wav " + shellQuote(l.text) + " && sox " + tmp + "a.wav -r 44100 " + wav + " gain -n -2";
        return cmd;
    }
    // a murmur: several people at once, a little apart, softened
    std::string mix = "sox -m";
    for (size_t i = 0; i < lines.size(); ++i) {
        const VoiceLine& l = lines[i];
        std::string part = tmp + "p" + std::to_string(i) + ".wav";
        cmd += "espeak-ng -v " + l.voice + " -p " + std::to_string(l.pitch) + " -s " + std::to_string(l.speed) + " -a 60 -w " +
               part + " " + shellQuote(l.text) + " && sox " + part + " -r 44100 " + tmp + "q" + std::to_string(i) +
               ".wav pad " + std::to_string(0.35 * i) + " && ";
        mix += " " + tmp + "q" + std::to_string(i) + ".wav";
    }
    cmd += mix + " " + wav + " lowpass 3000 reverb 50 gain -n -6";
    return cmd;
}

std::mutex logLock;

// Makes `output` from `key` with `make(wavPath)`, through the cache: an unchanged key costs a copy.
bool cached(const SoundContext& ctx, const std::string& output, const std::string& key,
            const std::function<void(const std::string& wav, const std::string& tmp)>& make, int bitrate) {
    std::string id = hex(fnv1a(std::string(kSoundVersion) + "|" + std::to_string(bitrate) + "|" + key));
    std::string cachedMp3 = ctx.cacheDir + "/" + id + ".mp3";
    std::string target = ctx.outDir + "/" + output;
    bool made = false;
    if (!fileExists(cachedMp3)) {
        // scratch files live in a folder of their own per output, so parallel jobs never share one
        std::string tmpDir = ctx.cacheDir + "/tmp_" + hex(fnv1a(output));
        std::filesystem::remove_all(tmpDir);
        std::filesystem::create_directories(tmpDir);
        std::string tmp = tmpDir + "/";
        std::string wav = tmp + "out.wav";
        make(wav, tmp);
        run("lame --quiet --noreplaygain -b " + std::to_string(bitrate) + " " + wav + " " + tmp + "out.mp3");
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

}  // namespace

int makeManifestSounds(const std::vector<Entry>& entries, const SoundContext& ctx) {
    std::vector<const Entry*> todo;
    for (const Entry& e : entries)
        if (e.kind == "effect" || e.kind == "music" || (e.kind == "voice" && voiceRecipes().count(e.path)))
            todo.push_back(&e);
        else if (e.kind == "voice")
            throw std::runtime_error("no voice recipe for " + e.path);
    std::atomic<int> made{0};
    parallelFor(ctx.jobs, todo.size(), [&](size_t i) {
        const Entry& e = *todo[i];
        bool changed = false;
        if (e.kind == "effect") {
            auto it = effectRecipes().find(e.path);
            if (it == effectRecipes().end()) throw std::runtime_error("no effect recipe for " + e.path);
            std::string key;
            for (auto& c : it->second) key += c + "\n";
            changed = cached(ctx, e.path, key, [&](const std::string& wav, const std::string& tmp) {
                for (std::string c : it->second) {
                    for (size_t p; (p = c.find("{o}")) != std::string::npos;) c.replace(p, 3, wav);
                    for (size_t p; (p = c.find("{t}")) != std::string::npos;) c.replace(p, 3, tmp);
                    run(c);
                }
                // every effect at the same loudness, whatever its recipe's gains
                run("sox " + wav + " " + tmp + "norm.wav gain -n -1.5 && mv " + tmp + "norm.wav " + wav);
            }, 96);
        } else if (e.kind == "music") {
            auto it = songs().find(e.path);
            if (it == songs().end()) throw std::runtime_error("no music recipe for " + e.path);
            changed = cached(ctx, e.path, songKey(it->second), [&](const std::string& wav, const std::string&) {
                writeIfChanged(wav, wavFile(renderSong(it->second), kSampleRate));
            }, 112);
        } else {
            const auto& lines = voiceRecipes().at(e.path);
            std::string key;
            for (auto& l : lines) key += l.voice + "|" + std::to_string(l.pitch) + "|" + std::to_string(l.speed) + "|" + l.text + "\n";
            changed = cached(ctx, e.path, key, [&](const std::string& wav, const std::string& tmp) {
                run(voiceCommands(lines, wav, tmp));
            }, 64);
        }
        if (changed) ++made;
    });
    return made;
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
            for (size_t p; (p = text.find("\\n")) != std::string::npos;) text.replace(p, 2, "，");
            out.push_back({voice, text, girl});
        }
    }
    plist_free(root);
    return out;
}

int makeGirlVoices(const std::string& girlDir, const SoundContext& ctx) {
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
    // one file per voice name: the first talk that names it decides its text
    std::set<std::string> seen;
    std::vector<GirlTalkVoice> unique;
    for (auto& t : talks)
        if (seen.insert(t.voice).second) unique.push_back(t);
    std::atomic<int> made{0};
    parallelFor(ctx.jobs, unique.size(), [&](size_t i) {
        const GirlTalkVoice& t = unique[i];
        static const char* kVariants[5] = {"f1", "f2", "f3", "f4", "f5"};
        std::string voice = std::string("cmn+") + kVariants[t.girl % 5];
        int pitch = 60 + (t.girl * 7) % 35;
        int speed = 150 + (t.girl * 11) % 30;
        std::string text = t.text.empty() ? "嗯。" : t.text;
        std::string key = "girl|" + voice + "|" + std::to_string(pitch) + "|" + std::to_string(speed) + "|" + text;
        if (cached(ctx, "voice/" + t.voice, key, [&](const std::string& wav, const std::string& tmp) {
                run("espeak-ng -v " + voice + " -p " + std::to_string(pitch) + " -s " + std::to_string(speed) + " -w " +
                    tmp + "a.wav " + shellQuote(text) + " && sox " + tmp + "a.wav -r 44100 " + wav + " gain -n -2");
            }, 64))
            ++made;
    });
    // voices of talks that no longer exist are removed, so the pack holds exactly what the talks name
    std::string listFile = ctx.cacheDir + "/girl_voices.list";
    std::vector<uint8_t> old = readFile(listFile);
    std::string previous(old.begin(), old.end()), now;
    for (size_t p = 0, e; p < previous.size(); p = e + 1) {
        e = previous.find('\n', p);
        if (e == std::string::npos) e = previous.size();
        std::string name = previous.substr(p, e - p);
        if (!name.empty() && !seen.count(name)) std::filesystem::remove(ctx.outDir + "/voice/" + name);
    }
    for (auto& s : seen) now += s + "\n";
    std::filesystem::create_directories(ctx.cacheDir);
    writeIfChanged(listFile, now);
    return made;
}

}  // namespace assetgen
