/*
 * Opens the SDL_mixer shared library at run time and looks up its functions by name into a table
 * of typed pointers. A caller gets the table through get, and calls the mixer through its pointers
 * instead of linking against it.
 */
#include "MixerLibrary.h"

#include <optional>

#include "engine/SharedLibrary.h"

namespace engine {

namespace {
// If the library cannot be opened, this returns before any lookup and the pointers stay as they
// were.
bool fill(MixerLibrary& m, std::string& error) {
    std::optional<SharedLibrary> so = SharedLibrary::open("libSDL2_mixer-2.0.so.0", error);
    if (!so) return false;
    bool ok = so->find("Mix_Init", m.init, error);
    // The &= does not short-circuit, so the remaining names are still looked up after one is
    // missing.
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
    // This is the form that takes a time limit; a limit of -1 plays the sound to its end.
    ok &= so->find("Mix_PlayChannelTimed", m.playChannelTimed, error);
    ok &= so->find("Mix_HaltChannel", m.haltChannel, error);
    ok &= so->find("Mix_Playing", m.playing, error);
    ok &= so->find("Mix_GetChunk", m.getChunk, error);
    ok &= so->find("Mix_Volume", m.volume, error);
    ok &= so->find("Mix_Pause", m.pause, error);
    ok &= so->find("Mix_Resume", m.resume, error);
    // One missing function is enough to make the whole table count as failed, even though other
    // pointers may be set.
    return ok;
}
}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) { return SharedLibrary::tableOnce(&fill, error); }

}  // namespace engine
