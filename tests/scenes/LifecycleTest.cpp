// Trips to the background and back through the application object: the save, the reload,
// the foreground flag the shop floor reads, and the music.
#include <gmock/gmock.h>
#include <filesystem>

#include "AudioManager.h"
#include "Kivmanager.h"
#include "SceneFixture.h"
#include "engine/Plist.h"

namespace {
using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sends the application to the background and back, or ends it, and compares three things: the
// save on disk, the data manager's state in memory and the audio events. Whether a finished
// tutorial was saved before launch decides if the background step writes and the return reloads.
// Coins added before and after that step show which copy survives.
class LifecycleTest : public SceneFixture {
protected:
    std::string savePath() const { return dataDir + "data.plist"; }
    // A missing or malformed file and a missing key give different texts, so a failed comparison
    // tells which it was.
    std::string savedCoins() const {
        auto value = director()->getFileUtils().getValueFromFile(savePath());
        if (!value || value->getType() != engine::Value::Type::Map) return "(no save)";
        auto& map = value->asValueMap();
        auto it = map.find("_coinNum");
        return it == map.end() ? "(no _coinNum)" : it->second.asString();
    }
};

TEST_F(LifecycleTest, DuringTheTutorialBackgroundWritesNoSaveAndForegroundDoesNotReload) {
    launchGame();
    host->wait(0.2);
    data()->addCoinNum(Money(100));
    host->background();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_FALSE(director()->isAnimating());

    data()->addCoinNum(Money(7));
    // Holds both additions, the 100 and the 7; a reload on return would lose them.
    const Money inMemory = data()->getCoinNum();
    host->foreground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(data()->getCoinNum(), inMemory) << "the tutorial's state was reloaded";
    EXPECT_FALSE(data()->getForgroundFlg());
}

TEST_F(LifecycleTest, AfterTheTutorialBackgroundSavesAndForegroundReloadsAndRaisesTheFlag) {
    writeSave(finishedTutorialSave());
    launchGame();
    host->wait(0.2);
    data()->addCoinNum(Money(100));
    const Money atBackground = data()->getCoinNum();
    host->background();
    EXPECT_EQ(savedCoins(), atBackground.str());

    // Whatever changes in memory after the save is replaced by the save on return.
    data()->addCoinNum(Money(7));
    host->foreground();
    // The 7 added after the save is gone again, while the 100 added before it stays.
    EXPECT_EQ(data()->getCoinNum(), atBackground);
    EXPECT_TRUE(data()->getForgroundFlg());
}

TEST_F(LifecycleTest, BackgroundStopsTheMusicAndForegroundStartsItAgainFromTheBeginning) {
    launchGame();
    AudioManager::getInstance()->playBGM("bgm_se/main.mp3");
    // Drops the events of the launch and of playBGM, because the lists below must match exactly.
    audio().clear();
    host->background();
    EXPECT_THAT(audio().events(), ElementsAre(AudioEvent{Kind::StopMusic, "", false}));
    audio().clear();
    host->foreground();
    EXPECT_THAT(audio().events(), ElementsAre(AudioEvent{Kind::Music, "bgm_se/main.mp3", true}));
}

TEST_F(LifecycleTest, MusicSwitchedOffStaysOffAcrossTheBackground) {
    // Written before the launch so that the setting is in force from the start.
    writeSettings({{"key_sound", engine::Value(0)}});
    launchGame();
    AudioManager::getInstance()->playBGM("bgm_se/main.mp3");
    host->background();
    host->foreground();
    // Covers everything since the launch, so neither playBGM itself nor the return may start
    // music.
    for (const auto& e : audio().events()) EXPECT_NE(e.kind, Kind::Music) << e.path;
}

TEST_F(LifecycleTest, TheRelaysEndCodeSavesThroughTheBackgroundStepBeforeEnding) {
    writeSave(finishedTutorialSave());
    launchGame();
    data()->addCoinNum(Money(250));
    const Money atEnd = data()->getCoinNum();
    // The test never calls background() here, so the saved coins can only come from the end code's
    // own step.
    KivCallC(50);
    // One frame is run before the end is checked.
    host->frames(1);
    EXPECT_TRUE(host->ended());
    EXPECT_EQ(savedCoins(), atEnd.str());
}

TEST_F(LifecycleTest, TimeDoesNotMoveTheScreensWhileInTheBackground) {
    launchGame();
    host->background();
    host->wait(10);
    host->foreground();
    ASSERT_NE(layer(), nullptr);
    // Ten seconds passed on the host, yet the first screen is still showing.
    EXPECT_STREQ(layer()->typeName(), "Splash") << "timers ran while the frame loop was stopped";
}

}  // namespace
