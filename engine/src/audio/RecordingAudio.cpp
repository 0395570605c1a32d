/*
 * Logs audio calls and keeps the playback state they lead to. Play, stop, pause and resume calls
 * pass through record() and then update the fields for the current track, while volumes and
 * preloads are only stored. handOverTo() replays that stored state onto another Audio and does not
 * read the log, so trimming old events loses nothing there.
 */
#include "engine/RecordingAudio.h"

#include <algorithm>

namespace engine {

namespace {
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

// Dropping half the log at once spreads the cost of shifting the remaining events over many later
// calls.
void RecordingAudio::record(AudioEvent event) {
    // A long run keeps its most recent events only.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(std::move(event));
}

// preloaded_ keeps the overall order; preloadedMusic_ marks which of its paths handOverTo() must
// preload as music.
void RecordingAudio::preloadBackgroundMusic(const std::string& path) {
    preloaded_.push_back(path);
    preloadedMusic_.push_back(path);
}

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    record({AudioEvent::Kind::Music, path, loop});
    music_ = path;
    loop_ = loop;
    paused_ = false;
}

void RecordingAudio::stopBackgroundMusic() {
    record({AudioEvent::Kind::StopMusic, {}, false});
    // An empty path is how handOverTo() recognises that no music is to be started.
    music_.clear();
    paused_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    record({AudioEvent::Kind::PauseMusic, {}, false});
    paused_ = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    record({AudioEvent::Kind::ResumeMusic, {}, false});
    paused_ = false;
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
    record({AudioEvent::Kind::Effect, path, loop});
    return ++nextEffect_;
}

void RecordingAudio::stopEffect(unsigned) { record({AudioEvent::Kind::StopEffect, {}, false}); }
void RecordingAudio::stopAllEffects() { record({AudioEvent::Kind::StopAllEffects, {}, false}); }
void RecordingAudio::preloadEffect(const std::string& path) { preloaded_.push_back(path); }
void RecordingAudio::setEffectsVolume(float v) { effectsVolume_ = clamp01(v); }
void RecordingAudio::setBackgroundMusicVolume(float v) { musicVolume_ = clamp01(v); }

void RecordingAudio::handOverTo(Audio& real) const {
    // Volumes go first, so that the music started below begins at the stored level.
    real.setEffectsVolume(effectsVolume_);
    real.setBackgroundMusicVolume(musicVolume_);
    for (const auto& path : preloaded_) {
        if (std::find(preloadedMusic_.begin(), preloadedMusic_.end(), path) != preloadedMusic_.end())
            real.preloadBackgroundMusic(path);
        else
            real.preloadEffect(path);
    }
    if (music_.empty()) return;
    real.playBackgroundMusic(music_, loop_);
    // The pause must follow the start, since there is no track to pause before it.
    if (paused_) real.pauseBackgroundMusic();
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == AudioEvent::Kind::Effect) out.push_back(e.path);
    return out;
}

}  // namespace engine
