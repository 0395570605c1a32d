#include "sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include "engine/Director.h"

namespace engine {

namespace {
constexpr int kChannels = 16;
int mixVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::create(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(wanted);
    if (!(got & MIX_INIT_MP3)) {
        error = std::string("this SDL_mixer cannot play MP3: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->mixerOpen_ = true;
    Mix_AllocateChannels(kChannels);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (!mixerOpen_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [_, m] : music_) Mix_FreeMusic(m);
    for (auto& [_, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudio::musicFor(const std::string& path) {
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    std::string full = Director::getInstance()->getFileUtils().fullPathForFilename(path);
    Mix_Music* m = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
    if (!m) {
        log("music cannot be played: %s%s%s", path.c_str(), full.empty() ? " (not found)" : " ", full.empty() ? "" : Mix_GetError());
        return nullptr;
    }
    music_[path] = m;
    return m;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    std::string full = Director::getInstance()->getFileUtils().fullPathForFilename(path);
    Mix_Chunk* c = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
    if (!c) {
        log("sound cannot be played: %s%s%s", path.c_str(), full.empty() ? " (not found)" : " ", full.empty() ? "" : Mix_GetError());
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

void SdlAudio::preloadBackgroundMusic(const std::string& path) { musicFor(path); }

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* m = musicFor(path);
    Mix_HaltMusic();
    currentMusic_.clear();
    if (!m) return;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log("music cannot be played: %s %s", path.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = path;
}

void SdlAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
    currentMusic_.clear();
}

void SdlAudio::pauseBackgroundMusic() { Mix_PauseMusic(); }
void SdlAudio::resumeBackgroundMusic() { Mix_ResumeMusic(); }
bool SdlAudio::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

unsigned SdlAudio::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* c = chunkFor(path);
    if (!c) return 0;
    // Forget effects that have finished.
    for (auto it = playing_.begin(); it != playing_.end();)
        it = (Mix_Playing(it->second.first) && Mix_GetChunk(it->second.first) == it->second.second)
                 ? std::next(it)
                 : playing_.erase(it);
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy
    Mix_Volume(channel, mixVolume(effectsVolume_));
    unsigned id = ++nextId_;
    playing_[id] = {channel, c};
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    auto it = playing_.find(id);
    if (it == playing_.end()) return;
    if (Mix_GetChunk(it->second.first) == it->second.second) Mix_HaltChannel(it->second.first);
    playing_.erase(it);
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    playing_.clear();
}

void SdlAudio::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudio::resumeAllEffects() { Mix_Resume(-1); }
void SdlAudio::preloadEffect(const std::string& path) { chunkFor(path); }

void SdlAudio::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    std::erase_if(playing_, [&](const auto& p) { return p.second.second == it->second; });
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.f, 1.f);
    Mix_Volume(-1, mixVolume(effectsVolume_));
}

void SdlAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.f, 1.f);
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

}  // namespace engine
