// The back key on the shop floor: the quit question, its no and yes, and a second back.
#include <gmock/gmock.h>
#include <cstdlib>
#include <filesystem>

#include "AndroidEnd.h"
#include "Game.h"
#include "Modal.h"
#include "SceneFixture.h"
#include "engine/EventDispatcher.h"

namespace {

constexpr engine::Vec2 kYes{320 - 110, 568 - 300};
constexpr engine::Vec2 kNo{320 + 110, 568 - 300};
constexpr engine::Vec2 kCustomerArea{320, 700};

class QuitTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        writeSave(finishedTutorialSave());
        launchScene([this] { return GameScreen::createScene<Game>(router()); });
        host->wait(0.5);
        // The shop floor passes every touch on the customers to them as "removeMob".
        director()->getEventDispatcher().addCustomEventListener("removeMob",
                                                                [this](engine::EventCustom*) { ++customerTouches; });
    }
    engine::Node* quitDialog() const { return find({AndroidEnd::kTag}); }
    int customerTouches = 0;
};

TEST_F(QuitTest, BackOpensTheQuestionInAModalThatKeepsTheShopFloorFromReacting) {
    host->keyBack();
    auto* holder = quitDialog();
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(dynamic_cast<Modal*>(holder), nullptr);
    EXPECT_EQ(holder->getLocalZOrder(), AndroidEnd::kTag);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<AndroidEnd*>(holder->getChildren().front().get()), nullptr);
    EXPECT_FALSE(host->ended());

    host->tap(kCustomerArea);
    EXPECT_EQ(customerTouches, 0);
    EXPECT_THAT(missedLookups(), ::testing::IsEmpty());
}

TEST_F(QuitTest, NoShrinksTheQuestionAwayAndTheShopFloorReactsAgain) {
    host->keyBack();
    host->tap(kNo);
    ASSERT_NE(quitDialog(), nullptr) << "the question vanished without its closing animation";
    host->wait(0.2 + 2.0 / 60);
    EXPECT_EQ(quitDialog(), nullptr);
    EXPECT_FALSE(host->ended());

    host->tap(kCustomerArea);
    EXPECT_GT(customerTouches, 0);
    // And the back key asks again.
    host->keyBack();
    EXPECT_NE(quitDialog(), nullptr);
    EXPECT_FALSE(host->ended());
}

TEST_F(QuitTest, BackTwiceEndsTheAppWithoutASecondQuestion) {
    host->keyBack();
    host->keyBack();
    EXPECT_TRUE(host->ended());
}

TEST_F(QuitTest, BackWithAWindowOpenShowsTheQuestionAboveIt) {
    auto window = Modal::create();
    layer()->addChild(window.get(), Modal::kTag, Modal::kTag);
    host->keyBack();
    ASSERT_NE(quitDialog(), nullptr);
    EXPECT_GT(quitDialog()->getLocalZOrder(), window->getLocalZOrder());
    // Its buttons work although the window's modal lies beneath.
    host->tap(kNo);
    host->wait(0.3);
    EXPECT_EQ(quitDialog(), nullptr);
    EXPECT_NE(find({Modal::kTag}), nullptr);
}

TEST_F(QuitTest, YesEndsTheAppAndLeavesTheLastSaveAsItWas) {
    std::string before;
    ASSERT_TRUE(engine::FileUtils().getDataFromFile(dataDir + "data.plist").has_value());
    before = *engine::FileUtils().getDataFromFile(dataDir + "data.plist");
    data()->addCoinNum(Money(1234));
    host->keyBack();
    host->tap(kYes);
    EXPECT_TRUE(host->ended());
    EXPECT_EQ(*engine::FileUtils().getDataFromFile(dataDir + "data.plist"), before);
}

// The desktop game itself: closing its window is leaving the app, which saves.
using WindowQuitTest = SceneFixture;

TEST_F(WindowQuitTest, ClosingTheWindowSavesThroughTheBackgroundStep) {
    const std::string game = std::string(BEEFBOWL_BIN_DIR) + "/beefbowl";
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "build the beefbowl target to run this check";
    writeSave(finishedTutorialSave());
    // SDL turns the terminate signal into the window's close request.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM 3 '" + game +
                                "' --data-dir '" + dataDir + "' > /dev/null 2>&1";
    ASSERT_NE(std::system(command.c_str()), -1);
    const auto saved = engine::FileUtils().getValueMapFromFile(dataDir + "data.plist");
    // The save written before launch had a few keys; the game's own save has all of them.
    EXPECT_GT(saved.size(), finishedTutorialSave().size());
    EXPECT_EQ(saved.count("_coinNum") ? saved.at("_coinNum").asString() : "", "50000");
}

}  // namespace
