#pragma once
// Sound through SDL_mixer, loaded by create(). MP3 must be playable: create() fails, saying so,
// when SDL_mixer is missing or cannot decode it.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include "engine/Audio.h"

// Declared here so that users of the class need not include SDL_mixer's header; the typedef must
// agree with the library's own.
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct MixerLibrary;
class RecordingAudio;

class SdlAudio : public Audio {
public:
    static std::unique_ptr<SdlAudio> create(std::string& error);
    // Opens the device in place of the stand-in the Director plays through until the first frame
    // is shown, handing over what the game asked of it so far. Without a device (logged) the
    // stand-in stays. Either way the stand-in is done with: standIn is cleared.
    static void replaceStandIn(RecordingAudio*& standIn);
    ~SdlAudio() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = false) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    // Returns 0 when the file cannot be loaded or no channel is free; otherwise an id for
    // stopEffect.
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

private:
    explicit SdlAudio(const MixerLibrary& mix) : mix_(mix) {}
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);

    // Keyed by the path as the caller gave it, not by the resolved full path.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::string currentMusic_;
    // Effect id -> (channel, chunk) while it may still be playing.
    std::map<unsigned, std::pair<int, Mix_Chunk*>> playing_;
    unsigned nextId_ = 0;
    // Kept within 0 to 1 by the setters.
    float effectsVolume_ = 1, musicVolume_ = 1;
    // Held by reference, so the library must outlive this object.
    const MixerLibrary& mix_;
};

}  // namespace engine
