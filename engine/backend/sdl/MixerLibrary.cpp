/*
 * Fills a table of SDL_mixer function pointers, so callers reach the mixer through the table and
 * not by linked names. The preprocessor picks one of two versions of `fill`: the web build takes
 * the addresses of linked functions, other builds look each one up by name in the shared library.
 * `get` hands the chosen version to `SharedLibrary::tableOnce`, along with the caller's `error`.
 */
#include "MixerLibrary.h"

#include <optional>

#include "engine/SharedLibrary.h"

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__)
// A WebAssembly module cannot load libraries: the web build links SDL_mixer in.
bool fill(MixerLibrary& m, std::string&) {
    // Matched to the members by position, so the order must follow the struct's declaration:
    // Mix_PauseMusic and Mix_ResumeMusic share a signature, and swapping them would still compile.
    m = {&Mix_Init, &Mix_Quit, &Mix_OpenAudio, &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_LoadMUS,
         &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_FreeMusic, &Mix_PlayMusic, &Mix_HaltMusic, &Mix_PauseMusic,
         &Mix_ResumeMusic, &Mix_PlayingMusic, &Mix_PausedMusic, &Mix_VolumeMusic, &Mix_PlayChannelTimed,
         &Mix_HaltChannel, &Mix_Playing, &Mix_GetChunk, &Mix_Volume, &Mix_Pause, &Mix_Resume};
    return true;
}
#else
bool fill(MixerLibrary& m, std::string& error) {
    std::optional<SharedLibrary> so = SharedLibrary::open("libSDL2_mixer-2.0.so.0", error);
    // Leaves before any lookup, with `m` untouched.
    if (!so) return false;
    bool ok = so->find("Mix_Init", m.init, error);
    // `&=` does not short-circuit: after a missing symbol the later lookups still run, but `ok`
    // stays false to the end.
    ok &= so->find("Mix_Quit", m.quit, error);
    ok &= so->find("Mix_OpenAudio", m.openAudio, error);
    ok &= so->find("Mix_CloseAudio", m.closeAudio, error);
    ok &= so->find("Mix_AllocateChannels", m.allocateChannels, error);
    ok &= so->find("Mix_LoadMUS", m.loadMusic, error);
    ok &= so->find("Mix_LoadWAV_RW", m.loadWavRw, error);
    ok &= so->find("Mix_FreeChunk", m.freeChunk, error);
    ok &= so->find("Mix_FreeMusic", m.freeMusic, error);
    ok &= so->find("Mix_PlayMusic", m.playMusic, error);
    ok &= so->find("Mix_HaltMusic", m.haltMusic, error);
    ok &= so->find("Mix_PauseMusic", m.pauseMusic, error);
    ok &= so->find("Mix_ResumeMusic", m.resumeMusic, error);
    ok &= so->find("Mix_PlayingMusic", m.playingMusic, error);
    ok &= so->find("Mix_PausedMusic", m.pausedMusic, error);
    ok &= so->find("Mix_VolumeMusic", m.volumeMusic, error);
    ok &= so->find("Mix_PlayChannelTimed", m.playChannelTimed, error);
    ok &= so->find("Mix_HaltChannel", m.haltChannel, error);
    ok &= so->find("Mix_Playing", m.playing, error);
    ok &= so->find("Mix_GetChunk", m.getChunk, error);
    ok &= so->find("Mix_Volume", m.volume, error);
    ok &= so->find("Mix_Pause", m.pause, error);
    ok &= so->find("Mix_Resume", m.resume, error);
    return ok;
}
#endif
}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) { return SharedLibrary::tableOnce(&fill, error); }

}  // namespace engine
