#pragma once
// Plays nothing and remembers everything: the sound of tests and the headless runner.
#include <cstddef>
#include <vector>
#include "engine/Audio.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Music, Effect, StopMusic, PauseMusic, ResumeMusic, StopEffect, StopAllEffects };
    Kind kind;
    std::string path;  // empty for the stops, pauses and resumes
    bool loop = false;
    bool operator==(const AudioEvent&) const = default;
};

class RecordingAudio : public Audio {
public:
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = false) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !music_.empty() && !paused_; }

    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string&) override {}

    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    // At most this many events are kept: a long run drops the older half when it gets there.
    static constexpr size_t kMaxEvents = 4096;
    // Everything asked for, in order (the most recent kMaxEvents at most).
    const std::vector<AudioEvent>& events() const { return events_; }
    // Paths of the effects played, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return music_; }
    bool isMusicLooping() const { return loop_; }
    const std::vector<std::string>& preloaded() const { return preloaded_; }
    void clear() { events_.clear(); }

    // Makes `real` sound as this one would now: the volumes, what was preloaded, the background
    // music (paused if it is); effects already played are over. For a host that opens the sound
    // device only once its first frame is shown.
    void handOverTo(Audio& real) const;

private:
    void record(AudioEvent event);
    std::vector<AudioEvent> events_;
    std::vector<std::string> preloaded_;
    std::vector<std::string> preloadedMusic_;  // those of preloaded_ that are music
    std::string music_;
    bool loop_ = false, paused_ = false;
    unsigned nextEffect_ = 0;
    float effectsVolume_ = 1, musicVolume_ = 1;
};

}  // namespace engine
