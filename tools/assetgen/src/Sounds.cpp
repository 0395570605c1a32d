/*
 * Turns the manifest's effect, music and voice entries into sound files and measures the finished
 * pack for a table. makeManifestSounds hands the entries to parallel workers, and each worker
 * picks a route by kind and path: a fixed voice, a score played by FluidSynth, or a list of sox
 * commands. On the last two routes a key text describing the recipe goes to cachedSound with a
 * callback that renders the audio under a scratch prefix. The recipe tables are shared by all
 * workers and only read. soundLevelTable works on the encoded MP3 files instead, so it needs a
 * pack that has already been made.
 */
#include "Sounds.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "Files.h"
#include "Mastering.h"
#include "Midi.h"
#include "Music.h"
#include "SoundCache.h"
#include "SoundVoices.h"

namespace assetgen {

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Levels: the music at one loudness; effects and voices well over it (the game also plays music
// at 0.4 of the effects' volume). Every ceiling leaves room for the encoder's overshoot.
constexpr LevelTarget kMusicLevel{-16, true, -2, false};
constexpr LevelTarget kEffectLevel{-10, false, -3, true};
// A jingle ends where its ring-out falls under this, with a short fade.
constexpr double kJingleEndDb = -60, kJingleFadeSeconds = 0.05;

// Each effect that is not music: sox commands; {o} is the WAV to make, {t} a scratch prefix.
// Gains come before filters so no stage clips; the level is set afterwards. Every sox run is
// repeatable (-R seeds its noise and dither), so a recipe always gives the same bytes.
const std::map<std::string, std::vector<std::string>>& effectRecipes() {
    // The map is keyed by the manifest path. As a function-local static it is built once, even
    // when several workers arrive together, and later calls get the same object, so references
    // into it stay valid.
    static const std::map<std::string, std::vector<std::string>> r = {
        {"bgm_se/btn.mp3", {"sox -R -n -r 44100 -c 1 {o} synth 0.09 sine 880-1500 fade 0 0.09 0.07 gain -4"}},
        {"bgm_se/error.mp3",
         {"sox -R -n -r 44100 -c 1 {t}a.wav synth 0.13 square 233 gain -14 lowpass 2000 fade 0 0.13 0.03 pad 0 0.05",
          "sox -R {t}a.wav {t}a.wav {o}"}},
        {"bgm_se/coin.mp3",
         {"sox -R -n -r 44100 -c 1 {t}a.wav synth 0.07 square 988 gain -16",
          "sox -R -n -r 44100 -c 1 {t}b.wav synth 0.35 square 1319 fade 0 0.35 0.3 gain -16", "sox -R {t}a.wav {t}b.wav {o}"}},
        {"bgm_se/blink1.mp3",
         {"sox -R -n -r 44100 -c 1 {o} synth 0.16 sine 1200-2600 tremolo 40 60 fade 0 0.16 0.1 gain -6"}},
        {"bgm_se/curtain-open1.mp3",
         {"sox -R -n -r 44100 -c 1 {t}a.wav synth 0.9 brownnoise gain -6 tremolo 26 80 highpass 200 fade 0.05 0.9 0.3",
          "sox -R -n -r 44100 -c 1 {t}b.wav synth 0.15 sine 90 fade 0 0.15 0.1 gain -4 pad 0.8", "sox -R -m {t}a.wav {t}b.wav {o}"}},
        {"bgm_se/switch1.mp3", {"sox -R -n -r 44100 -c 1 {o} synth 0.035 square 1800 fade 0 0.035 0.025 gain -10"}},
        {"bgm_se/shock3.mp3",
         {"sox -R -n -r 44100 -c 1 {t}a.wav synth 0.7 sawtooth 900-90 gain -10 lowpass 2500 fade 0 0.7 0.4",
          "sox -R -n -r 44100 -c 1 {t}b.wav synth 0.5 whitenoise gain -12 lowpass 1200 fade 0 0.5 0.45",
          "sox -R -m {t}a.wav {t}b.wav {o}"}},
        {"bgm_se/clearing1.mp3",
         {"sox -R -n -r 44100 -c 1 {t}a.wav synth 0.11 sine 1047 fade 0 0.11 0.05 gain -6",
          "sox -R -n -r 44100 -c 1 {t}b.wav synth 0.11 sine 1319 fade 0 0.11 0.05 gain -6",
          "sox -R -n -r 44100 -c 1 {t}c.wav synth 0.11 sine 1568 fade 0 0.11 0.05 gain -6",
          "sox -R -n -r 44100 -c 1 {t}d.wav synth 0.6 sine 2093 fade 0 0.6 0.5 gain -6",
          "sox -R {t}a.wav {t}b.wav {t}c.wav {t}d.wav {o} reverb 40"}},
        {"bgm_se/gun2.mp3",
         {"sox -R -n -r 44100 -c 1 {t}a.wav synth 0.45 whitenoise gain -6 lowpass 3500 fade 0 0.45 0.42",
          "sox -R -n -r 44100 -c 1 {t}b.wav synth 0.25 sine 70-40 fade 0 0.25 0.2 gain -2", "sox -R -m {t}a.wav {t}b.wav {o}"}},
    };
    return r;
}

// Called with real paths to run the player and with empty paths to build the cache key. A changed
// option therefore changes the key, while the scratch paths do not.
std::string fluidsynthCommand(const std::string& midi, const std::string& raw) {
    // The raw float output has no header, so the rate given here and the two channels must match
    // what renderScore passes to readFloatFile.
    return "fluidsynth -n -i -q -r " + std::to_string(kRate) + " -g 0.5 -o synth.dynamic-sample-loading=1 -T raw -O float -F " +
           raw + " " + kSoundFont + " " + midi + " >/dev/null";
}

// Goes from score to MIDI file to raw stereo floats, then finishes a loop and a jingle
// differently. Each input that affects the result must also appear in scoreKey, or an old cached
// sound would still match.
Pcm renderScore(const Score& score, const std::string& name, const std::string& tmp) {
    if (!fileExists(kSoundFont)) throw std::runtime_error(std::string("no sound font at ") + kSoundFont + " (fluid-soundfont-gm)");
    writeIfChanged(tmp + "score.mid", midiFile(score));
    run(fluidsynthCommand(tmp + "score.mid", tmp + "score.f32"));
    Pcm pcm = readFloatFile(tmp + "score.f32", kRate, 2);
    if (score.loop) {
        // Beats become seconds here: 32 beats at 120 bpm are 32 * 60 / 120 = 16 s. scoreKey
        // repeats the same formula.
        foldLoop(pcm, score.lengthBeats * 60 / score.bpm);
        setLevel(pcm, kMusicLevel, name);
    } else {
        trimQuiet(pcm, kJingleEndDb, kJingleFadeSeconds);
        // As with the loop, the level is set after the length is final, so it applies to the
        // samples that get encoded and not to a tail that was cut off.
        setLevel(pcm, kEffectLevel, name);
    }
    return pcm;
}

// Joins the MIDI bytes, the player's options, the loop flag and length, the level target and the
// jingle's trim settings. A new processing step in renderScore needs its own part here.
std::string scoreKey(const Score& score) {
    std::vector<uint8_t> midi = midiFile(score);
    // The string is built from iterators because MIDI data contains zero bytes, which would end a
    // C string early.
    return "score|" + std::string(midi.begin(), midi.end()) + "|" + fluidsynthCommand("", "") + "|" +
           std::to_string(score.loop) + "|" + std::to_string(score.lengthBeats * 60 / score.bpm) + "|" +
           levelKey(score.loop ? kMusicLevel : kEffectLevel) + "|" + std::to_string(kJingleEndDb) + "|" +
           std::to_string(kJingleFadeSeconds);
}

// Runs the commands in order, since later ones read the WAVs that earlier ones made. At least one
// command must write {o}, the file picked up after the loop.
Pcm soxEffect(const std::vector<std::string>& commands, const std::string& name, const std::string& tmp) {
    // Taken by value: the placeholders are replaced in this copy, and the shared recipe keeps
    // them.
    for (std::string c : commands) {
        for (size_t p; (p = c.find("{o}")) != std::string::npos;) c.replace(p, 3, tmp + "fx.wav");
        // {t} is a plain prefix with no separator added: with tmp "/tmp/x-", "{t}a.wav" becomes
        // "/tmp/x-a.wav". The search restarts from the beginning after each replacement, so tmp
        // itself must not contain a placeholder.
        for (size_t p; (p = c.find("{t}")) != std::string::npos;) c.replace(p, 3, tmp);
        run(c);
    }
    Pcm pcm = monoPcmOf(tmp + "fx.wav", tmp);
    setLevel(pcm, kEffectLevel, name);
    return pcm;
}

}  // namespace

int makeManifestSounds(const std::vector<Entry>& entries, const SoundContext& ctx) {
    // These point into the caller's vector, which stays unchanged for the whole call.
    std::vector<const Entry*> todo;
    for (const Entry& e : entries)
        if (e.kind == "effect" || e.kind == "music" || e.kind == "voice") todo.push_back(&e);
    // Workers count concurrently, hence the atomic.
    std::atomic<int> made{0};
    parallelFor(ctx.jobs, todo.size(), [&](size_t i) {
        const Entry& e = *todo[i];
        bool changed = false;
        // Looked up by path before the sox recipes, so a path present in both tables is rendered
        // from its score.
        auto score = musicScores().find(e.path);
        if (e.kind == "voice") {
            changed = makeFixedVoice(ctx, e.path);
        } else if (score != musicScores().end()) {
            // The kind decides how the manifest describes the sound, the loop flag how renderScore
            // finishes it. A mismatch would give a looped jingle or a trimmed music track, so it
            // stops here.
            if (score->second.loop != (e.kind == "music"))
                throw std::runtime_error(e.path + ": a music entry needs a loop, an effect a jingle");
            const Score& sc = score->second;
            changed = cachedSound(ctx, e.path, scoreKey(sc), [&](const std::string& tmp) { return renderScore(sc, e.path, tmp); },
                                  128, sc.loop ? kMusicLevel.lufs : NAN);
        } else if (e.kind == "effect" && effectRecipes().count(e.path)) {
            const auto& commands = effectRecipes().at(e.path);
            std::string key = levelKey(kEffectLevel);
            // The commands enter the key with {o} and {t} unexpanded, so the key is the same in
            // any scratch folder. Changing "gain -4" to "gain -5" gives a new key.
            for (auto& c : commands) key += "\n" + c;
            changed = cachedSound(ctx, e.path, key, [&](const std::string& tmp) { return soxEffect(commands, e.path, tmp); }, 96);
        } else {
            // A music entry without a score also ends here, because the sox recipes are open to
            // effects only.
            throw std::runtime_error("no " + e.kind + " recipe for " + e.path);
        }
        if (changed) ++made;
    });
    return made;
}

// Writes one row per manifest sound in manifest order, then one summary row per girl in ascending
// number, the order of the map.
std::string soundLevelTable(const std::vector<Entry>& entries, const std::string& girlDir, const std::string& resDir) {
    char row[256];
    std::string out = "| sound | kind | length s | integrated LUFS | loudest 400 ms LUFS | true peak dBTP |\n"
                      "|---|---|---|---|---|---|\n";
    auto number = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", v);
        // An infinite or NaN level prints as a dash instead of "inf" or "nan".
        return std::isfinite(v) ? std::string(b) : std::string("-");
    };
    for (const Entry& e : entries) {
        if (e.kind != "effect" && e.kind != "music" && e.kind != "voice") continue;
        Levels l = measureLevels(decodeMp3(resDir + "/" + e.path));
        bool jingle = musicScores().count(e.path) && e.kind == "effect";
        std::snprintf(row, sizeof row, "| %s | %s | %.2f | %s | %s | %.1f |\n", e.path.c_str(),
                      jingle ? "effect (score)" : e.kind.c_str(), l.seconds, number(l.integrated).c_str(),
                      number(l.momentaryMax).c_str(), l.truePeak);
        out += row;
    }
    std::map<int, std::vector<Levels>> girls;
    for (const GirlTalkVoice& t : readAllGirlTalks(girlDir))
        girls[t.girl].push_back(measureLevels(decodeMp3(resDir + "/voice/" + t.voice)));
    for (auto& [girl, levels] : girls) {
        // The starting values lose to the first real measurement. Each list holds at least one
        // talk, because a girl's entry is created by adding one. Talks peaking at -12.3 and -9.8
        // LUFS print as "-12.3 to -9.8".
        double lo = HUGE_VAL, hi = -HUGE_VAL, peak = -HUGE_VAL, shortest = HUGE_VAL, longest = 0;
        for (const Levels& l : levels) {
            lo = std::min(lo, l.momentaryMax);
            hi = std::max(hi, l.momentaryMax);
            peak = std::max(peak, l.truePeak);
            shortest = std::min(shortest, l.seconds);
            longest = std::max(longest, l.seconds);
        }
        std::snprintf(row, sizeof row, "| girl %02d: %zu talks | voice | %.2f to %.2f | - | %.1f to %.1f | %.1f at most |\n",
                      girl, levels.size(), shortest, longest, lo, hi, peak);
        out += row;
    }
    return out;
}

}  // namespace assetgen
