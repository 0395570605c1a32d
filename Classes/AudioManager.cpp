/*
 * Before a sound reaches the engine, the matching switch is read from the stored settings, so a
 * changed switch counts from the next call on. Music differs from effects and voices in that its
 * path is remembered in currentBGM_, which playBGM compares against and restartBGM plays from.
 * Turning a switch off does not silence what is already playing; stopBGM does that for music.
 */
#include "AudioManager.h"

#include <memory>
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"

namespace {
std::unique_ptr<AudioManager>& instanceSlot() {
    static std::unique_ptr<AudioManager> instance;
    return instance;
}

// Asked for each time: the Director owns the sound and the stored settings and may be
// rebuilt (tests, tools) while this singleton lives on.
engine::Audio& audio() { return engine::Director::getInstance()->getAudio(); }
}  // namespace

AudioManager::AudioManager() { engine::log("AudioManager constractor"); }

AudioManager* AudioManager::getInstance() {
    auto& slot = instanceSlot();
    // The constructor is private, so std::make_unique could not reach it.
    if (!slot) slot.reset(new AudioManager());
    return slot.get();
}

void AudioManager::destroyInstance() { instanceSlot().reset(); }

bool AudioManager::isOn(const char* key) {
    return engine::Director::getInstance()->getUserDefault().getIntegerForKey(key, 1) == 1;
}

void AudioManager::playBGM(const std::string& path) {
    if (path == currentBGM_) return;
    currentBGM_ = path;
    if (!isOn(kKeySound)) return;
    engine::log("play bgm %s", path.c_str());
    audio().playBackgroundMusic(path, true);
}

void AudioManager::restartBGM() {
    if (currentBGM_.empty() || !isOn(kKeySound)) return;
    audio().playBackgroundMusic(currentBGM_, true);
}

// currentBGM_ stays set, so afterwards playBGM with the same path returns early; restartBGM brings
// that track back.
void AudioManager::stopBGM() { audio().stopBackgroundMusic(); }

void AudioManager::playSE(const std::string& path) {
    if (!isOn(kKeySE)) return;
    engine::log("play se %s", path.c_str());
    audio().playEffect(path, false);
}

void AudioManager::playVOICE(const std::string& path) {
    if (!isOn(kKeyVoice)) return;
    engine::log("play voice %s", path.c_str());
    audio().playEffect(path, false);
}
