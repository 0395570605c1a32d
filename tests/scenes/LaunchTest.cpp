// From the launch of the application object to the first screen: the set-up it does, the
// splash, the fade to the loading scene and the choice between the opening and the shop floor.
#include <gmock/gmock.h>
#include <filesystem>

#include "Game.h"
#include "Loading.h"
#include "Opening.h"
#include "SceneFixture.h"
#include "Splash.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"

namespace {
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class LaunchTest : public SceneFixture {
protected:
    // The layer of the screen shown, also while a fade brings it in.
    engine::Node* screen() const {
        engine::Node* s = scene();
        if (auto* fade = dynamic_cast<engine::TransitionFade*>(s)) s = fade->getInScene();
        return s && s->getChildrenCount() ? s->getChildren().front().get() : nullptr;
    }
    template <class T>
    bool showing() const {
        return dynamic_cast<T*>(screen()) != nullptr;
    }
    std::vector<std::string> greetingsPlayed() const {
        std::vector<std::string> voices;
        for (const auto& path : audio().effectsPlayed())
            if (path.rfind("voice/male01_", 0) == 0) voices.push_back(path);
        return voices;
    }
    static constexpr double kFrame = 1.0 / 60;
};

TEST_F(LaunchTest, LaunchSetsUpDisplaySheetAndSoundThenShowsTheSplash) {
    launchGame();
    auto* view = director()->getDisplayView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(640, 1136));
    // Asked before the launch: 8 bits a colour, 24 depth bits, 8 stencil bits.
    EXPECT_EQ(director()->getContextAttributes(), (engine::ContextAttributes{8, 8, 8, 8, 24, 8}));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_NE(director()->getSpriteFrameCache().getSpriteFrameByName("main_loading_txt_0.png"), nullptr);
    EXPECT_NE(director()->getSpriteFrameCache().getSpriteFrameByName("coin_0.png"), nullptr);
    EXPECT_THAT(audio().preloaded(), UnorderedElementsAre("voice/male01_1.mp3", "voice/male01_0.mp3"));
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.4f);

    ASSERT_TRUE(showing<Splash>());
    ASSERT_EQ(screen()->getChildrenCount(), 1u);
    EXPECT_EQ(screen()->getChildren().front()->getPictureName(), "splash.png");
    EXPECT_THAT(missedLookups(), IsEmpty());
}

// The same road for a first start and for a returning player, up to where it forks.
struct Start {
    const char* name;
    bool saved;  // a save of a finished tutorial exists
};

class LaunchRoadTest : public LaunchTest, public ::testing::WithParamInterface<Start> {};

TEST_P(LaunchRoadTest, SplashThenFadeToLoadingThenOpeningOrShopFloor) {
    if (GetParam().saved) writeSave(finishedTutorialSave());
    launchGame();
    const int startsBefore = data()->getStartNum();

    host->wait(Splash::kShowSeconds - kFrame);
    EXPECT_TRUE(showing<Splash>());
    host->wait(2 * kFrame);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(scene()), nullptr) << "no fade to the loading scene";
    EXPECT_TRUE(showing<Loading>());
    host->wait(Splash::kFadeSeconds);
    EXPECT_TRUE(showing<Loading>());
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(scene()), nullptr);

    // The loading scene decides 5 s after it came on stage, when the fade began.
    host->wait(Loading::kWaitSeconds - Splash::kFadeSeconds - 3 * kFrame);
    EXPECT_TRUE(showing<Loading>());
    EXPECT_THAT(greetingsPlayed(), IsEmpty());
    host->wait(4 * kFrame);
    EXPECT_EQ(data()->getStartNum(), startsBefore + 1);
    if (GetParam().saved) {
        EXPECT_TRUE(showing<Game>());
        EXPECT_THAT(greetingsPlayed(), ElementsAre(AnyOf("voice/male01_0.mp3", "voice/male01_1.mp3")));
    } else {
        EXPECT_TRUE(showing<Opening>());
        EXPECT_THAT(greetingsPlayed(), IsEmpty());
    }
    EXPECT_THAT(missedLookups(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Starts, LaunchRoadTest,
                         ::testing::Values(Start{"FirstStart", false}, Start{"ReturningPlayer", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LaunchTest, AFirstStartThatNeverFinishedTheTutorialShowsTheOpeningAgain) {
    launchGame();
    host->wait(Splash::kShowSeconds + Loading::kWaitSeconds + 0.1);
    ASSERT_TRUE(showing<Opening>());
    host->background();
    EXPECT_FALSE(std::filesystem::exists(dataDir + "data.plist"));

    restartGame();
    host->wait(Splash::kShowSeconds + Loading::kWaitSeconds + 0.1);
    EXPECT_TRUE(showing<Opening>());
}

// The splash reads the save again when it hands over, so the loading scene decides on what
// is on disk at that moment.
TEST_F(LaunchTest, TheSplashReadsTheSaveAgainBeforeTheLoadingSceneDecides) {
    launchGame();
    host->wait(1.0);
    writeSave(finishedTutorialSave());
    host->wait(Splash::kShowSeconds - 1.0 + Loading::kWaitSeconds + 0.1);
    EXPECT_TRUE(showing<Game>()) << "the loading scene went by the save read at launch";
}

TEST_F(LaunchTest, LoadingShowsTheBowlTurningIntoTheFirstDishUnderASpinningRing) {
    launchScene([this] { return GameScreen::createScene<Loading>(router()); });
    auto picture = [this](int tag) {
        auto* n = find({tag});
        return n ? n->getPictureName() : std::string("(none)");
    };
    EXPECT_EQ(picture(Loading::kTagShutter), "main_shutter_0.png");
    EXPECT_EQ(picture(Loading::kTagBowl), "loading/main_loading_don.png");
    EXPECT_EQ(picture(Loading::kTagNotice), "loading/fiction_txt.png");
    EXPECT_EQ(picture(Loading::kTagRing), "loading/main_loading_ring.png");
    EXPECT_EQ(find({Loading::kTagNotice})->getPositionY(), 568 - 200);
    EXPECT_EQ(find({Loading::kTagLoadingText})->getPositionY(), 568 + 200);

    // The loading text walks through its four frames, half a second each.
    std::vector<std::string> texts;
    for (int i = 0; i < 5; ++i) {
        texts.push_back(picture(Loading::kTagLoadingText));
        host->wait(Loading::kTextFrameSeconds);
    }
    EXPECT_THAT(texts, ElementsAre("main_loading_txt_0.png", "main_loading_txt_1.png", "main_loading_txt_2.png",
                                   "main_loading_txt_3.png", "main_loading_txt_0.png"));
    const float turned = find({Loading::kTagRing})->getRotation();
    EXPECT_NEAR(turned, Loading::kRingDegrees * 2.5f / Loading::kRingSeconds, 20.0f);

    host->wait(Loading::kBowlSeconds - 2.5 + 2 * kFrame);
    EXPECT_EQ(picture(Loading::kTagBowl), "area/main_area_menu_l_00.png");
    EXPECT_THAT(missedLookups(), IsEmpty());
}

}  // namespace
