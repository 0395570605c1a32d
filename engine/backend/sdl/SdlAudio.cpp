/*
 * Plays music and sound effects through SDL_mixer, whose functions are reached through the table
 * that create obtains and the object keeps in mix_. Files are loaded on first use, or ahead of it
 * by the preload calls, and kept by the path they were asked for with. A started effect gets an id
 * that leads to its channel and chunk, and stopping by id relies on both. The volumes are
 * remembered here as well as set in the mixer, so that sounds started later get them too.
 */
#include "sdl/SdlAudio.h"

#include <SDL.h>
#include <algorithm>
#include "MixerLibrary.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"

namespace engine {

namespace {
constexpr int kChannels = 16;
// Rounded to the nearest mixer step: 0.7 gives 89.6 + 0.5, cut to 90 of 128.
int mixVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

// Until the object exists, each failure undoes by hand the steps that succeeded before it;
// afterwards the destructor does so. On failure `error` is filled and null returned.
std::unique_ptr<SdlAudio> SdlAudio::create(std::string& error) {
    const MixerLibrary* mix = MixerLibrary::get(error);
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    // Both decoders are asked for, but only a missing MP3 one is fatal.
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = mix->init(wanted);
    if (!(got & MIX_INIT_MP3)) {
        error = std::string("this SDL_mixer cannot play MP3: ") + SDL_GetError();
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        error = std::string("cannot open the audio device: ") + SDL_GetError();
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio(*mix));
    mix->allocateChannels(kChannels);
    return audio;
}

// `standIn` is null afterwards on every path, even when no device opens, so the caller keeps no
// pointer to audio that may be replaced.
void SdlAudio::replaceStandIn(RecordingAudio*& standIn) {
    auto* director = Director::getInstance();
    // A test or the recorder may have put audio of its own in place since.
    if (!standIn || &director->getAudio() != standIn) {
        standIn = nullptr;
        return;
    }
    std::string error;
    auto audio = create(error);
    if (!audio) {
        logWarning("sound is off: %s", error.c_str());
        standIn = nullptr;
        return;
    }
    standIn->handOverTo(*audio);
    standIn = nullptr;
    director->setAudio(std::move(audio));
}

// Playback stops before the sounds are freed, and they are freed before the device closes.
SdlAudio::~SdlAudio() {
    mix_.haltMusic();
    mix_.haltChannel(-1);
    for (auto& [_, m] : music_) mix_.freeMusic(m);
    for (auto& [_, c] : chunks_) mix_.freeChunk(c);
    mix_.closeAudio();
    mix_.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Failures are not kept, so a path that failed is looked up, and logged, again at the next call.
Mix_Music* SdlAudio::musicFor(const std::string& path) {
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    std::string full = Director::getInstance()->getFileUtils().fullPathForFilename(path);
    Mix_Music* m = full.empty() ? nullptr : mix_.loadMusic(full.c_str());
    if (!m) {
        log("music cannot be played: %s%s%s", path.c_str(), full.empty() ? " (not found)" : " ", full.empty() ? "" : SDL_GetError());
        return nullptr;
    }
    music_[path] = m;
    return m;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    std::string full = Director::getInstance()->getFileUtils().fullPathForFilename(path);
    // The 1 has the mixer close the file handle itself.
    Mix_Chunk* c = full.empty() ? nullptr : mix_.loadWavRw(SDL_RWFromFile(full.c_str(), "rb"), 1);
    if (!c) {
        log("sound cannot be played: %s%s%s", path.c_str(), full.empty() ? " (not found)" : " ", full.empty() ? "" : SDL_GetError());
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

void SdlAudio::preloadBackgroundMusic(const std::string& path) { musicFor(path); }

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* m = musicFor(path);
    // The old track stops even when the new one could not be loaded.
    mix_.haltMusic();
    currentMusic_.clear();
    if (!m) return;
    mix_.volumeMusic(mixVolume(musicVolume_));
    // Music counts plays, so 1 is once; effects count repeats, so there 0 is once. -1 is endless
    // in both.
    if (mix_.playMusic(m, loop ? -1 : 1) != 0) {
        log("music cannot be played: %s %s", path.c_str(), SDL_GetError());
        return;
    }
    currentMusic_ = path;
}

void SdlAudio::stopBackgroundMusic() {
    mix_.haltMusic();
    currentMusic_.clear();
}

void SdlAudio::pauseBackgroundMusic() { mix_.pauseMusic(); }
void SdlAudio::resumeBackgroundMusic() { mix_.resumeMusic(); }
// The mixer reports paused music as playing, hence the second question.
bool SdlAudio::isBackgroundMusicPlaying() const { return mix_.playingMusic() && !mix_.pausedMusic(); }

// Returns 0 when nothing was started.
unsigned SdlAudio::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* c = chunkFor(path);
    if (!c) return 0;
    // Forget effects that have finished.
    for (auto it = playing_.begin(); it != playing_.end();)
        it = (mix_.playing(it->second.first) && mix_.getChunk(it->second.first) == it->second.second)
                 ? std::next(it)
                 : playing_.erase(it);
    int channel = mix_.playChannelTimed(-1, c, loop ? -1 : 0, -1);
    if (channel < 0) return 0;  // every channel busy
    mix_.volume(channel, mixVolume(effectsVolume_));
    unsigned id = ++nextId_;
    // The chunk is kept with the channel because the mixer reuses channels: stopEffect halts one
    // only if it still holds this chunk.
    playing_[id] = {channel, c};
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    auto it = playing_.find(id);
    if (it == playing_.end()) return;
    if (mix_.getChunk(it->second.first) == it->second.second) mix_.haltChannel(it->second.first);
    playing_.erase(it);
}

void SdlAudio::stopAllEffects() {
    mix_.haltChannel(-1);
    playing_.clear();
}

void SdlAudio::pauseAllEffects() { mix_.pause(-1); }
void SdlAudio::resumeAllEffects() { mix_.resume(-1); }
void SdlAudio::preloadEffect(const std::string& path) { chunkFor(path); }

void SdlAudio::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (mix_.getChunk(ch) == it->second) mix_.haltChannel(ch);
    // Done while the chunk's pointer is still at hand in `it`, so that no id refers to freed
    // sound.
    std::erase_if(playing_, [&](const auto& p) { return p.second.second == it->second; });
    mix_.freeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.f, 1.f);
    mix_.volume(-1, mixVolume(effectsVolume_));
}

void SdlAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.f, 1.f);
    mix_.volumeMusic(mixVolume(musicVolume_));
}

}  // namespace engine
