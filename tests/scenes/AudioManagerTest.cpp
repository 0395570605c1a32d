// The sound manager: what reaches the sound engine for each stored switch, and the music
// it remembers for the trips to the background and the settings' music switch.
#include <gmock/gmock.h>
#include <optional>

#include "AudioManager.h"
#include "SceneFixture.h"

namespace {
using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the sound manager against a recorder instead of a real sound engine. Tests call the
// manager, then compare the recorded events, in order, with what should have reached the engine.
class AudioManagerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The recorder goes in before the scene starts, and the events are cleared after it, so
        // each test begins with an empty record.
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        captureLog();
        launchScene([] { return engine::Scene::create(); });
        audio().clear();
    }
    void setSwitch(const char* key, int value) { director()->getUserDefault().setIntegerForKey(key, value); }
    AudioManager* sound() { return AudioManager::getInstance(); }
};

TEST_F(AudioManagerTest, SameMusicTwiceStartsOnceAndAnotherReplacesIt) {
    sound()->playBGM("bgm_se/main.mp3");
    sound()->playBGM("bgm_se/main.mp3");
    sound()->playBGM("bgm_se/fever.mp3");
    // Three calls leave two events: the repeated path is dropped, and the new one starts without a
    // stop event in between.
    EXPECT_THAT(audio().events(), ElementsAre(AudioEvent{Kind::Music, "bgm_se/main.mp3", true},
                                              AudioEvent{Kind::Music, "bgm_se/fever.mp3", true}));
    EXPECT_EQ(sound()->getCurrentBGM(), "bgm_se/fever.mp3");
    EXPECT_TRUE(logged("play bgm bgm_se/main.mp3"));
}

TEST_F(AudioManagerTest, MusicOffKeepsThePathAndRestartPlaysItOnceSwitchedOn) {
    setSwitch("key_sound", 0);
    sound()->playBGM("bgm_se/girl.mp3");
    // With the switch off, a restart is silent too, but it must not forget the path.
    sound()->restartBGM();
    EXPECT_THAT(audio().events(), IsEmpty());
    EXPECT_EQ(sound()->getCurrentBGM(), "bgm_se/girl.mp3");

    // The switch is changed while the manager already exists, and the very next call has to obey
    // it.
    setSwitch("key_sound", 1);
    sound()->restartBGM();
    EXPECT_THAT(audio().events(), ElementsAre(AudioEvent{Kind::Music, "bgm_se/girl.mp3", true}));
}

TEST_F(AudioManagerTest, StopKeepsTheMusicAndRestartStartsItAgainFromTheBeginning) {
    sound()->playBGM("bgm_se/main.mp3");
    sound()->stopBGM();
    EXPECT_EQ(sound()->getCurrentBGM(), "bgm_se/main.mp3");
    sound()->restartBGM();
    EXPECT_THAT(audio().events(), ElementsAre(AudioEvent{Kind::Music, "bgm_se/main.mp3", true},
                                              AudioEvent{Kind::StopMusic, "", false},
                                              AudioEvent{Kind::Music, "bgm_se/main.mp3", true}));
    // The same path after a restart still does not start it a second time.
    sound()->playBGM("bgm_se/main.mp3");
    // Still the three events from above: the restarted path counts as playing, so asking for it
    // again adds nothing.
    EXPECT_EQ(audio().events().size(), 3u);
}

TEST_F(AudioManagerTest, RestartBeforeAnyMusicPlaysNothing) {
    sound()->restartBGM();
    EXPECT_THAT(audio().events(), IsEmpty());
}

// Every channel against every kind of stored value: only exactly 1 (or nothing stored) is on.
struct SwitchCase {
    // Empty means the key is never written, which tests the default rather than a stored value.
    std::optional<int> stored;
    bool on;
};

class AudioSwitchTest : public AudioManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AudioSwitchTest, EachChannelPlaysOnlyWhenItsSwitchIsExactlyOne) {
    const SwitchCase c = GetParam();
    struct Channel {
        const char* key;
        // A pointer to the manager's method lets one loop drive all three channels.
        void (AudioManager::*play)(const std::string&);
        Kind kind;
        bool loop;
        const char* logLine;
    };
    const Channel channels[] = {
        {"key_sound", &AudioManager::playBGM, Kind::Music, true, "play bgm bgm_se/x.mp3"},
        {"key_se", &AudioManager::playSE, Kind::Effect, false, "play se bgm_se/x.mp3"},
        {"key_voice", &AudioManager::playVOICE, Kind::Effect, false, "play voice bgm_se/x.mp3"},
    };
    for (const Channel& ch : channels) {
        SCOPED_TRACE(ch.key);
        audio().clear();
        logLines.clear();
        // Makes the manager forget its music. The second and third passes both play y.mp3 as
        // music; with the path remembered, the third would drop it as a repeat and record one
        // event instead of two.
        AudioManager::destroyInstance();
        if (c.stored) setSwitch(ch.key, *c.stored);
        (sound()->*ch.play)("bgm_se/x.mp3");
        if (c.on) {
            EXPECT_THAT(audio().events(), ElementsAre(AudioEvent{ch.kind, "bgm_se/x.mp3", ch.loop}));
            EXPECT_TRUE(logged(ch.logLine));
        } else {
            EXPECT_THAT(audio().events(), IsEmpty());
            EXPECT_FALSE(logged(ch.logLine));
        }
        // The other channels do not listen to this switch.
        audio().clear();
        // The other two channels are at 1 or unset here, so both must play whatever this switch
        // holds.
        for (const Channel& other : channels)
            if (&other != &ch) (sound()->*other.play)("bgm_se/y.mp3");
        EXPECT_EQ(audio().events().size(), 2u);
        // Switches the channel back on for the following passes, where it is one of the others; a
        // leftover 0 would silence it and break their count of two.
        director()->getUserDefault().setIntegerForKey(ch.key, 1);
    }
}

// 2 and -1 show that the switch is compared with 1 and not merely tested for being non-zero.
INSTANTIATE_TEST_SUITE_P(StoredValues, AudioSwitchTest,
                         ::testing::Values(SwitchCase{std::nullopt, true}, SwitchCase{1, true}, SwitchCase{0, false},
                                           SwitchCase{2, false}, SwitchCase{-1, false}));

TEST_F(AudioManagerTest, IsMadeOnceAndSaysSo) {
    // An instance may already exist, and its log line would then be missing; destroying it forces
    // a new one, and clearing the log leaves just that line. Two calls must log it once.
    AudioManager::destroyInstance();
    logLines.clear();
    AudioManager* first = AudioManager::getInstance();
    EXPECT_EQ(AudioManager::getInstance(), first);
    EXPECT_THAT(logLines, ElementsAre("AudioManager constractor"));
}

}  // namespace
