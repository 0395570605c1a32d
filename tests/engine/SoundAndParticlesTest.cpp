// The recording audio, the SDL_mixer one on the dummy driver, and particle systems.
#include <fstream>
#include "RenderTestKit.h"
#include "engine/ParticleSystem.h"
#include "engine/RecordingAudio.h"
#include "sdl/SdlAudio.h"

using namespace engine;

namespace {

TEST(RecordingAudioTest, KeepsWhatPlayedInOrderAndOneMusicAtATime) {
    RecordingAudio audio;
    audio.playBackgroundMusic("bgm_se/bgm.mp3", true);
    audio.playEffect("bgm_se/btn.mp3");
    // Replaces the first music without a stop: the list of kinds below has no StopMusic between
    // the two.
    audio.playBackgroundMusic("bgm_se/fever.mp3", true);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "bgm_se/fever.mp3");
    audio.playEffect("bgm_se/coin.mp3");
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"bgm_se/btn.mp3", "bgm_se/coin.mp3"}));
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    using K = AudioEvent::Kind;
    std::vector<K> kinds;
    for (const auto& e : audio.events()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::Music, K::Effect, K::Music, K::PauseMusic, K::ResumeMusic, K::Effect,
                                     K::StopMusic}));
    audio.setBackgroundMusicVolume(0.4f);
    // Volumes are held to at most 1, so 3 reads back as 1.
    audio.setEffectsVolume(3);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1);
}

TEST(RecordingAudioTest, ALongRunKeepsOnlyItsRecentEvents) {
    RecordingAudio audio;
    // Far more events than are kept. Old ones may go in blocks, so the size is only required to
    // lie between half the limit and the limit, but the newest must be there.
    for (int i = 0; i < 50000; ++i) audio.playEffect("bgm_se/coin.mp3");
    audio.playEffect("bgm_se/btn.mp3");
    EXPECT_LE(audio.events().size(), RecordingAudio::kMaxEvents);
    EXPECT_GE(audio.events().size(), RecordingAudio::kMaxEvents / 2);
    EXPECT_EQ(audio.events().back().path, "bgm_se/btn.mp3");
}

// What a window hands its real sound once the first frame is shown.
TEST(RecordingAudioTest, HandsOverVolumesPreloadsAndTheMusicWhereItStands) {
    struct Case {
        bool paused, stopped;
    };
    // Music playing, paused and stopped at the moment of the handover.
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        RecordingAudio standIn, real;
        standIn.preloadEffect("voice/male01_1.mp3");
        standIn.preloadBackgroundMusic("bgm_se/op.mp3");
        standIn.setEffectsVolume(0.3f);
        standIn.setBackgroundMusicVolume(0.6f);
        standIn.playEffect("bgm_se/btn.mp3");
        standIn.playBackgroundMusic("bgm_se/op.mp3", true);
        if (c.paused) standIn.pauseBackgroundMusic();
        if (c.stopped) standIn.stopBackgroundMusic();
        standIn.handOverTo(real);
        EXPECT_FLOAT_EQ(real.getEffectsVolume(), 0.3f);
        EXPECT_FLOAT_EQ(real.getBackgroundMusicVolume(), 0.6f);
        EXPECT_EQ(real.preloaded(), standIn.preloaded());
        EXPECT_TRUE(real.effectsPlayed().empty()) << "an effect played before is over";
        EXPECT_EQ(real.currentMusic(), c.stopped ? "" : "bgm_se/op.mp3");
        // Paused music keeps its path and loop flag; only stopping clears them.
        EXPECT_EQ(real.isMusicLooping(), !c.stopped);
        EXPECT_EQ(real.isBackgroundMusicPlaying(), !c.paused && !c.stopped);
    }
}

TEST(RecordingAudioTest, IsTheDirectorsSoundUntilAHostInstallsOne) {
    // Starts from a director that no host has touched; the second reset leaves nothing behind for
    // later tests.
    Director::resetInstance();
    // Casting the pointer gives null on another type, where casting the reference would throw.
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&Director::getInstance()->getAudio()), nullptr);
    Director::resetInstance();
}

// SDL's silent audio driver, whatever the environment asks for: the test needs no sound card.
class SdlAudioTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Override priority beats the environment variable. It has to be set before a test creates
        // its SdlAudio, which is when the driver is chosen.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    void TearDown() override {
        // Hints are global to the process, so later tests would otherwise inherit the dummy
        // driver.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        RenderFixture::TearDown();
    }
};

TEST_F(SdlAudioTest, OpensWithMp3AndRefusesMissingFilesQuietly) {
    std::string error;
    auto audio = SdlAudio::create(error);
    ASSERT_TRUE(audio) << error;  // MP3 support is checked
    // An effect that cannot be played returns 0 and leaves a log line with its path.
    EXPECT_EQ(audio->playEffect("bgm_se/none.mp3"), 0u);
    EXPECT_TRUE(logged("bgm_se/none.mp3"));
    audio->playBackgroundMusic("bgm_se/none_bgm.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A short silent WAV plays as an effect.
    std::string wav = "RIFF";
    // WAV numbers are little-endian, so the low byte goes first: 44100 (0xAC44) becomes 44 AC 00
    // 00.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(char(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { wav.push_back(char(v)); wav.push_back(char(v >> 8)); };
    // A tenth of a second at 44100 Hz, 8820 bytes in 16-bit mono.
    const uint32_t samples = 4410;
    // The RIFF size counts what follows this field: 36 bytes of headers and the samples.
    put32(36 + samples * 2);
    wav += "WAVEfmt ";
    // Format block of 16 bytes: PCM, one channel, 44100 Hz, 88200 bytes a second, 2 bytes per
    // sample frame, 16 bits.
    put32(16); put16(1); put16(1); put32(44100); put32(88200); put16(2); put16(16);
    wav += "data";
    put32(samples * 2);
    wav.append(samples * 2, '\0');
    // Binary mode keeps the bytes as they are on every platform.
    std::ofstream(dir + "click.wav", std::ios::binary) << wav;
    audio->setEffectsVolume(0.5f);
    EXPECT_NE(audio->playEffect("click.wav"), 0u);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
}

class ParticleTest : public RenderFixture {
protected:
    // Writes to the same name each time, so a second call in one test replaces the first list. A
    // duration of -1 makes the system emit without end. Life has no variance, which lets tests
    // work out exactly when particles die. The returned name is relative to the resource folder.
    std::string writeParticles(double duration, double life, int maxParticles, const std::string& texture) {
        std::string name = "fx.plist";
        std::ofstream(dir + name) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>)" << maxParticles << R"(</real>
<key>duration</key><real>)" << duration << R"(</real>
<key>emitterType</key><integer>0</integer>
<key>particleLifespan</key><real>)" << life << R"(</real>
<key>particleLifespanVariance</key><real>0</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>30</real>
<key>speed</key><real>100</real><key>speedVariance</key><real>10</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>
<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>4</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>)" << texture << R"(</string>
</dict></plist>)";
        return name;
    }
};

TEST_F(ParticleTest, ReadsTheListEmitsAtItsRateAndRemovesItselfWhenDone) {
    // Written before the system is created, so its texture can be found then.
    plainPicture("spark.png", 8, 8, {255, 255, 255});
    auto fx = ParticleSystem::create(writeParticles(0.5, 0.5, 40, "spark.png"));
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->getConfig().blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(fx->getConfig().emissionRate, 80);  // no rate given: max / life
    EXPECT_EQ(fx->getPictureName(), "fx.plist");
    fx->resetSystem();
    fx->setAutoRemoveOnFinish(true);
    fx->setPosition(320, 568);
    scene->addChild(fx.get(), 0, 23);
    frames(15);  // 0.25 s at 80 a second
    // Nothing has died yet, as each particle lives 0.5 s. The margin of 2 allows for rounding in
    // the emission.
    EXPECT_NEAR(double(fx->getParticleCount()), 20, 2);
    auto f = render();
    int lit = 0;
    // A 100 x 100 window around the emitter at (320, 568), reaching further up than down because
    // the particles shoot upwards. The frame is cleared to black, so any red above 60 comes from
    // them.
    for (int y = 540; y < 640; ++y)
        for (int x = 270; x < 370; ++x) lit += f.at(x, y).r > 60;
    EXPECT_GT(lit, 50);
    frames(30);  // emission stopped at 0.5 s, the last particles die by 1 s
    EXPECT_FALSE(fx->isActive());
    // 65 frames in all, about 1.08 s: the last particle is gone and the system has left the scene.
    // The tag finds it there, since fx itself still holds a reference.
    frames(20);
    EXPECT_EQ(scene->getChildByTag(23), nullptr);
}

TEST_F(ParticleTest, AMissingTextureStillDrawsAndABadListIsRefused) {
    auto fx = ParticleSystem::create(writeParticles(-1, 1, 10, "none.png"));
    ASSERT_TRUE(fx);
    EXPECT_TRUE(logged("none.png"));
    scene->addChild(fx.get());
    // Half a second at 10 particles a second: enough for some to exist while the endless system
    // stays active.
    frames(30);
    EXPECT_TRUE(fx->isActive());
    EXPECT_GT(fx->getParticleCount(), 0u);
    // A valid list with just a speed is refused: the result is null and the log names the file.
    std::ofstream(dir + "notfx.plist") << R"(<?xml version="1.0"?><plist version="1.0"><dict>
<key>speed</key><real>1</real></dict></plist>)";
    EXPECT_FALSE(ParticleSystem::create("notfx.plist"));
    EXPECT_TRUE(logged("notfx.plist"));
}

// Whole-number keys far beyond int's range are held in it, not converted blindly (the
// sanitizer reports the blind conversion as undefined).
TEST_F(ParticleTest, WholeNumbersBeyondIntAreHeldInRange) {
    std::ofstream(dir + "hugefx.plist") << R"(<?xml version="1.0"?><plist version="1.0"><dict>
<key>maxParticles</key><real>1e30</real><key>particleLifespan</key><real>1</real>
<key>duration</key><real>-1</real><key>emitterType</key><real>-1e30</real>
<key>blendFuncSource</key><real>1e30</real><key>blendFuncDestination</key><real>-1e30</real>
</dict></plist>)";
    auto fx = ParticleSystem::create("hugefx.plist");
    ASSERT_TRUE(fx);
    // The huge factors match no special blend, which leaves plain alpha, and the out-of-range
    // emitter type reads as gravity mode.
    EXPECT_EQ(fx->getConfig().blend, BlendMode::Alpha);
    EXPECT_EQ(fx->getConfig().mode, ParticleConfig::Mode::Gravity);
}

}  // namespace
