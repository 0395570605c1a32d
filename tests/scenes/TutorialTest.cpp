// The tutorial's coin checkpoints and the windows they open, on a shop floor started in the
// middle of the tutorial.
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "TutorialStep.h"

namespace {

// Starts the shop floor at chosen tutorial states and checks how the state moves on and which
// windows and buttons respond. Every test builds a save from a state number, launches the shop
// with its panel and lets a few frames run, since a state does its work when a frame passes. Two
// tests go through several states and restart the whole fixture for each, so nothing carries over
// from one to the next.
struct Checkpoint {
    int start;       // the state whose work sets the baseline and opens a window
    int threshold;   // more than this must be collected
    int liftedLabel; // lifted above the window once the checkpoint passes
};

}  // namespace

class TutorialTest : public AreaSceneTest {
protected:
    // The first of ten areas is developed and the rest are at level 0, so the drawer has both a
    // row to raise and a row still shuttered.
    static engine::ValueMap midTutorial(int state) {
        engine::ValueMap m;
        m["_tutorialState"] = state;
        m["_startNum"] = 1;
        engine::ValueVector areas(10, engine::Value(0));
        areas[0] = 1;
        m["_areaNums"] = areas;
        return m;
    }
    // The wait after the tap gives the window time to close before the caller looks at the state.
    void tapOk() {
        host->tap({kCx - 110, kCy - 120});
        host->wait(0.4);
    }
};

TEST_F(TutorialTest, ACoinCheckpointPassesOnTheFirstFrameWithMoreThanItsThreshold) {
    const int fullShop = tutorial_steps::named("full shop")->state;
    const int oneMore = tutorial_steps::named("one more customer")->state;
    for (const Checkpoint c : {Checkpoint{fullShop, 500, Game::kTagMoney}, Checkpoint{oneMore, 100, Game::kTagUnitPrice}}) {
        SCOPED_TRACE("from state " + std::to_string(c.start));
        TearDown();
        SetUp();
        launchShopWithPanel(midTutorial(c.start));
        host->frames(1);
        ASSERT_EQ(data()->getTutorialState(), c.start + 1);
        ASSERT_NE(dishWindow(), nullptr);
        tapOk();
        ASSERT_EQ(data()->getTutorialState(), c.start + 2);

        data()->addCoinNum(c.threshold);
        host->frames(3);
        EXPECT_EQ(data()->getTutorialState(), c.start + 2) << "exactly the threshold is not enough";
        EXPECT_EQ(dishWindow(), nullptr);
        EXPECT_EQ(find({Game::kTagPointerTop}), nullptr);

        data()->addCoinNum(1);
        host->frames(1);
        EXPECT_EQ(data()->getTutorialState(), c.start + 3);
        EXPECT_NE(dishWindow(), nullptr);
        ASSERT_NE(find({Game::kTagPointerTop}), nullptr);
        EXPECT_EQ(find({Game::kTagPointerTop})->getLocalZOrder(), 255);
        EXPECT_EQ(find({c.liftedLabel})->getLocalZOrder(), 254);
        EXPECT_EQ(find({Game::kTagPointerTop})->getRotation(), c.start == fullShop ? 180.0f : -90.0f);
    }
}

TEST_F(TutorialTest, TheFirstStepGreysTheFooterAndPlaysTheIntroduction) {
    launchShopWithPanel(midTutorial(tutorial_steps::startState()));
    EXPECT_NE(find({Game::kTagShutter}), nullptr);
    EXPECT_NE(find({Game::kTagVeil}), nullptr);
    host->frames(1);
    EXPECT_EQ(data()->getTutorialState(), tutorial_steps::startState() + 1);
    EXPECT_NE(scenario(), nullptr);
    for (int tag : {UI::kTagDish, UI::kTagHistory, UI::kTagDetail, UI::kTagSetting, UI::kTagItem}) {
        auto* menu = dynamic_cast<engine::Menu*>(find({Game::kTagFooter, tag}));
        ASSERT_NE(menu, nullptr) << tag;
        EXPECT_FALSE(menu->isEnabled()) << tag;
        EXPECT_EQ(menu->getColor(), engine::Color3B::gray()) << tag;
    }
    EXPECT_GT(data()->getShowStoryDate(data()->getStoryKey("claimplist/_menu_tutorial00.plist")), 0);
}

TEST_F(TutorialTest, TheDrawerReactsOnlyInItsTwoStates) {
    struct Case {
        int state;
        bool shutterOpens;
        bool plusOpens;
    };
    using tutorial_steps::Wait;
    for (const Case c : {Case{tutorial_steps::waitingState(Wait::FirstDishOpened), true, false},
                         Case{tutorial_steps::waitingState(Wait::OkThenDishMade), false, true},
                         Case{tutorial_steps::named("money on hand")->state + 1, false, false},
                         Case{tutorial_steps::endState(), true, true}}) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        TearDown();
        SetUp();
        engine::ValueMap save = midTutorial(c.state);
        save["_coinNum"] = std::string("50000");
        launchShopWithPanel(save);
        host->wait(0.5);
        // Window or scenario of a state's own work is not what this case looks at.
        game()->removeChildByTag(Game::kTagWindow);
        tapRowButton(shutterButton(1));
        host->frames(2);
        EXPECT_EQ(dishWindow() != nullptr, c.shutterOpens) << "shutter";
        game()->removeChildByTag(Game::kTagWindow);
        tapRowButton(plusButton(0));
        host->frames(2);
        EXPECT_EQ(dishWindow() != nullptr, c.plusOpens) << "plus";
    }
}

// A save holding any stage's number starts the shop floor at that stage: its step runs on the
// first frame (a coin checkpoint too: its baseline is 0 on a new shop floor), and a finished
// tutorial runs none.
TEST_F(TutorialTest, ASaveAtEveryStageResumesThere) {
    for (const auto& step : tutorial_steps::table()) {
        SCOPED_TRACE(std::string("stage ") + step.name);
        TearDown();
        SetUp();
        launchShopWithPanel(midTutorial(step.state));
        // A stage the first end of the tutorial (48) has since become is not resumed: that save
        // was written once the tutorial had ended.
        const int resumed = tutorial_steps::stateFromSave(step.state);
        ASSERT_EQ(data()->getTutorialState(), resumed);
        if (resumed != step.state) continue;
        host->frames(1);
        EXPECT_EQ(data()->getTutorialState(), step.state + 1);
    }
    TearDown();
    SetUp();
    launchShopWithPanel(midTutorial(tutorial_steps::endState()));
    host->frames(2);
    EXPECT_EQ(data()->getTutorialState(), tutorial_steps::endState());
    EXPECT_NE(find({Game::kTagGirlIcon}), nullptr);
}

// Each pause of the tutorial lasts its time, neither less nor more.
TEST_F(TutorialTest, ThePausesLastTheirTime) {
    struct Pause {
        int state;
        double seconds;
    };
    for (const Pause p : {Pause{4, 0.5}, Pause{11, 2}, Pause{23, 0.5}, Pause{29, 1}, Pause{35, 1}}) {
        SCOPED_TRACE("state " + std::to_string(p.state));
        TearDown();
        SetUp();
        launchShopWithPanel(midTutorial(p.state));
        host->frames(1);
        ASSERT_EQ(data()->getTutorialState(), p.state + 1);
        host->wait(p.seconds - 0.05);
        EXPECT_EQ(data()->getTutorialState(), p.state + 1) << "too short";
        host->wait(0.1);
        EXPECT_GE(data()->getTutorialState(), p.state + 2) << "too long";
    }
}
