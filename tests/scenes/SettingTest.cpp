// The settings window: its four switches and the stored settings behind them, the music
// switch's effect on the playing music, and the close.
#include <gmock/gmock.h>
#include <vector>

#include "AudioManager.h"
#include "SceneFixture.h"
#include "Setting.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {
using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In row order: kKeys[row] is the setting behind toggles()[row], and the row tests rely on this
// pairing.
constexpr const char* kKeys[] = {"key_push", "key_sound", "key_se", "key_voice"};

// A screen with a button beneath, on which the settings window opens the way the footer
// opens it.
class SettingTest : public SceneFixture {
protected:
    // The window is not opened here, because each test first chooses what is stored. The recording
    // audio replaces the real one before any scene starts, so every sound can be checked.
    void SetUp() override {
        SceneFixture::SetUp();
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        captureLog();
    }
    void TearDown() override {
        screen = nullptr;
        SceneFixture::TearDown();
    }

    // The settings are written before the launch and before the window is created, so that its
    // switches find them. An empty map writes nothing, which is the state of a first start.
    void open(const engine::ValueMap& stored = {}) {
        if (!stored.empty()) writeSettings(stored);
        launchScene([] { return engine::Scene::create(); });
        screen = engine::Layer::create();
        scene()->addChild(screen.get());
        auto look = engine::Sprite::createRect({640, 200});
        auto item = engine::MenuItemSprite::create(look.get(), nullptr, [this](engine::Ref*) { ++beneathTaps; });
        item->setPosition(320, 100);
        screen->addChild(engine::Menu::create(item.get()).get());
        auto window = Setting::create();
        ASSERT_NE(window, nullptr);
        screen->addChild(window.get(), Setting::kTag, Setting::kTag);
        host->frames(1);
    }

    // Null before open() and again once the window has closed, which is how the tests recognise
    // the end of the closing animation.
    Setting* window() const { return screen ? screen->getChildByTag<Setting>(Setting::kTag) : nullptr; }

    // The switches in row order: push, music, effects, voices.
    std::vector<engine::MenuItemToggle*> toggles() const {
        // Children are visited in the order they were added, which gives the row order. The
        // pointers belong to the window and must not be used after it closes.
        std::vector<engine::MenuItemToggle*> found;
        if (!window()) return found;
        for (const auto& child : window()->getChildren())
            if (dynamic_cast<engine::Menu*>(child.get()))
                for (const auto& item : child->getChildren())
                    if (auto* t = dynamic_cast<engine::MenuItemToggle*>(item.get())) found.push_back(t);
        return found;
    }
    // The close button is recognised as the first menu item that is not a toggle. The window has
    // to be open when this is called.
    engine::MenuItem* closeButton() const {
        for (const auto& child : window()->getChildren())
            if (dynamic_cast<engine::Menu*>(child.get()))
                for (const auto& item : child->getChildren())
                    if (!dynamic_cast<engine::MenuItemToggle*>(item.get())) return dynamic_cast<engine::MenuItem*>(item.get());
        return nullptr;
    }
    // With at() a missing row throws here instead of reading past the end of the list.
    void tapRow(size_t row) { host->tap(centreOf(toggles().at(row))); }
    void tapClose() { host->tap(centreOf(closeButton())); }

    // -99 is neither of the values a switch stores, so a key that was never written can be told
    // from one that holds 0.
    int stored(const char* key) const { return director()->getUserDefault().getIntegerForKey(key, -99); }
    // What a fresh start of the app would read.
    int storedOnDisk(const char* key) const {
        // A new object reads the file itself, so a value that was changed only in memory would not
        // show up.
        return engine::UserDefault(dataDir + "UserDefault.plist").getIntegerForKey(key, -99);
    }

    engine::RefPtr<engine::Layer> screen;
    int beneathTaps = 0;
};

TEST_F(SettingTest, WithNothingStoredAllFourSwitchesShowOn) {
    open();
    auto rows = toggles();
    ASSERT_EQ(rows.size(), 4u);
    for (auto* t : rows) {
        // Index 1 is the on position, so a missing setting counts as on.
        EXPECT_EQ(t->getSelectedIndex(), 1u);
        EXPECT_EQ(t->getPictureName(), "setting/setting_bar_on.png");
    }
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(SettingTest, SwitchesShowWhatIsStoredAndOnlyOneCountsAsOn) {
    // Only an exact 1 shows as on; the 2 stored for the effects shows as off, just like a 0.
    open({{"key_push", engine::Value(0)}, {"key_sound", engine::Value(1)}, {"key_se", engine::Value(2)},
          {"key_voice", engine::Value(0)}});
    std::vector<unsigned> shown;
    for (auto* t : toggles()) shown.push_back(t->getSelectedIndex());
    EXPECT_THAT(shown, ElementsAre(0u, 1u, 0u, 0u));
}

class SettingRowTest : public SettingTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(SettingRowTest, EachTapFlipsTheSwitchAndStoresZeroOrOne) {
    const size_t row = GetParam();
    const char* key = kKeys[row];
    open();
    // Nothing is stored, so the switch starts as on: the first tap stores 0 and the second 1. For
    // row 2 that is key_se.
    tapRow(row);
    EXPECT_EQ(stored(key), 0);
    EXPECT_EQ(storedOnDisk(key), 0);
    EXPECT_EQ(toggles()[row]->getPictureName(), "setting/setting_bar_off.png");
    tapRow(row);
    EXPECT_EQ(stored(key), 1);
    EXPECT_EQ(storedOnDisk(key), 1);
    EXPECT_EQ(toggles()[row]->getPictureName(), "setting/setting_bar_on.png");
    // The other rows are untouched, and no switch makes a sound.
    for (size_t other = 0; other < 4; ++other) {
        if (other != row) {
            // Still unwritten: showing a switch as on by default does not store a value for it.
            EXPECT_EQ(stored(kKeys[other]), -99) << kKeys[other];
        }
    }
    EXPECT_THAT(audio().effectsPlayed(), IsEmpty());
    EXPECT_EQ(beneathTaps, 0);
}

// The end of the range is not included, so this runs rows 0 to 3. A further switch needs a new key
// in kKeys and a higher limit both here and in the loop over the other rows.
INSTANTIATE_TEST_SUITE_P(Rows, SettingRowTest, ::testing::Range<size_t>(0, 4));

TEST_F(SettingTest, AStoredValueOtherThanZeroOrOneIsOffAndATapTurnsItOn) {
    open({{"key_voice", engine::Value(2)}});
    // The 2 counts as off, so the tap leads to on and replaces it with 1.
    tapRow(3);
    EXPECT_EQ(stored("key_voice"), 1);
    EXPECT_EQ(toggles()[3]->getSelectedIndex(), 1u);
}

TEST_F(SettingTest, MusicOffStopsTheMusicAtOnceAndOnStartsItAgainFromTheBeginning) {
    open();
    AudioManager::getInstance()->playBGM("bgm_se/main.mp3");
    // Drops the start of the main music from the record, so the lists below begin with what the
    // switch does.
    audio().clear();
    auto& events = director()->getEventDispatcher();
    // The switch acts when the touch ends, not a frame later.
    auto at = centreOf(toggles()[1]);
    // The touch goes straight to the dispatcher because host->tap() also runs frames, which would
    // hide a switch that acts late.
    events.touchBegan(0, at);
    events.touchEnded(0, at);
    EXPECT_THAT(audio().events(), ElementsAre(AudioEvent{Kind::StopMusic, "", false}));
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // A screen asking for other music meanwhile is remembered but silent.
    AudioManager::getInstance()->playBGM("bgm_se/girl.mp3");
    // Still only the stop: the request for other music played nothing.
    EXPECT_EQ(audio().events().size(), 1u);

    // Switching on plays the music asked for last, girl.mp3 and not the main.mp3 that was stopped,
    // and loops it.
    tapRow(1);
    EXPECT_THAT(audio().events(), ElementsAre(AudioEvent{Kind::StopMusic, "", false},
                                              AudioEvent{Kind::Music, "bgm_se/girl.mp3", true}));
}

TEST_F(SettingTest, CloseShrinksTheWindowAwayWithTheButtonSound) {
    open();
    tapClose();
    EXPECT_THAT(audio().effectsPlayed(), ElementsAre("bgm_se/btn.mp3"));
    // The tap's last frame already ran the first step of the close; five more end its first
    // 0.1 s half.
    host->frames(5);
    ASSERT_NE(window(), nullptr);
    EXPECT_NEAR(window()->getScaleX(), 1.0, 0.01);
    // The first half flattens the height to a tenth and leaves the width alone.
    EXPECT_NEAR(window()->getScaleY(), 0.1, 0.01);
    // The second half takes another 0.1 s; the two extra frames leave room for the removal.
    host->wait(0.1 + 2.0 / 60);
    EXPECT_EQ(window(), nullptr);
    // The screen reacts again.
    host->tap({320, 100});
    EXPECT_EQ(beneathTaps, 1);
}

TEST_F(SettingTest, WithEffectsOffTheCloseIsSilent) {
    open();
    // Row 2 is the effects switch.
    tapRow(2);
    tapClose();
    host->wait(0.3);
    // The window did close, so the silence is not due to a tap that missed the button.
    EXPECT_EQ(window(), nullptr);
    EXPECT_THAT(audio().effectsPlayed(), IsEmpty());
}

TEST_F(SettingTest, TouchesBeneathAndOnTheDarkAreaDoNothing) {
    open();
    host->tap({320, 100});
    host->tap({40, 1100});
    EXPECT_EQ(beneathTaps, 0);
    EXPECT_NE(window(), nullptr);
    // The modal beneath the window's controls took the touches, which is why the button under them
    // counted nothing.
    EXPECT_TRUE(logged("modal ontouchbegan"));
}

}  // namespace
