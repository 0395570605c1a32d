#pragma once
// The one way the game plays sound: music, effects and voices, each silent while the
// player's stored switch for it is off. Remembers the music a screen asked for so it can
// be stopped and started again (background/foreground, the settings' music switch).
#include <string>

class AudioManager {
public:
    // Stored switches: an integer, 1 when absent; only exactly 1 means on.
    static constexpr const char* kKeySound = "key_sound";
    static constexpr const char* kKeySE = "key_se";
    static constexpr const char* kKeyVoice = "key_voice";

    static AudioManager* getInstance();
    // Forgets the instance (and its current music); tests start each case afresh.
    static void destroyInstance();

    // The same path again keeps the music going; a new path replaces it (and is kept even
    // while music is off, for restartBGM).
    void playBGM(const std::string& path);
    // The current music again from its beginning, when music is on.
    void restartBGM();
    void stopBGM();
    void playSE(const std::string& path);
    void playVOICE(const std::string& path);

    const std::string& getCurrentBGM() const { return currentBGM_; }
    static bool isOn(const char* key);

private:
    AudioManager();

    std::string currentBGM_;
};
