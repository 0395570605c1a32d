#include "MixerLibrary.h"

#include <optional>

#include "engine/SharedLibrary.h"

namespace engine {

namespace {
struct Loaded {
    MixerLibrary library;
    std::string error;
    bool ok = false;
};

Loaded load() {
    Loaded l;
    std::optional<SharedLibrary> so = SharedLibrary::open("libSDL2_mixer-2.0.so.0", l.error);
    if (!so) return l;
    MixerLibrary& m = l.library;
    bool ok = so->find("Mix_Init", m.init, l.error);
    ok &= so->find("Mix_Quit", m.quit, l.error);
    ok &= so->find("Mix_OpenAudio", m.openAudio, l.error);
    ok &= so->find("Mix_CloseAudio", m.closeAudio, l.error);
    ok &= so->find("Mix_AllocateChannels", m.allocateChannels, l.error);
    ok &= so->find("Mix_LoadMUS", m.loadMusic, l.error);
    ok &= so->find("Mix_LoadWAV_RW", m.loadWavRw, l.error);
    ok &= so->find("Mix_FreeChunk", m.freeChunk, l.error);
    ok &= so->find("Mix_FreeMusic", m.freeMusic, l.error);
    ok &= so->find("Mix_PlayMusic", m.playMusic, l.error);
    ok &= so->find("Mix_HaltMusic", m.haltMusic, l.error);
    ok &= so->find("Mix_PauseMusic", m.pauseMusic, l.error);
    ok &= so->find("Mix_ResumeMusic", m.resumeMusic, l.error);
    ok &= so->find("Mix_PlayingMusic", m.playingMusic, l.error);
    ok &= so->find("Mix_PausedMusic", m.pausedMusic, l.error);
    ok &= so->find("Mix_VolumeMusic", m.volumeMusic, l.error);
    ok &= so->find("Mix_PlayChannelTimed", m.playChannelTimed, l.error);
    ok &= so->find("Mix_HaltChannel", m.haltChannel, l.error);
    ok &= so->find("Mix_Playing", m.playing, l.error);
    ok &= so->find("Mix_GetChunk", m.getChunk, l.error);
    ok &= so->find("Mix_Volume", m.volume, l.error);
    ok &= so->find("Mix_Pause", m.pause, l.error);
    ok &= so->find("Mix_Resume", m.resume, l.error);
    l.ok = ok;
    return l;
}
}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
    static const Loaded loaded = load();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
