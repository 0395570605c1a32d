// The tutorial's coin checkpoints and the windows they open, on a shop floor started in the
// middle of the tutorial.
#include <string>
#include <vector>

#include "AreaTestFixture.h"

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
    for (const Checkpoint c : {Checkpoint{17, 500, Game::kTagMoney}, Checkpoint{37, 100, Game::kTagUnitPrice}}) {
        SCOPED_TRACE("from state " + std::to_string(c.start));
        // The first TearDown undoes the SetUp that the test framework ran, and the last SetUp is
        // undone by the framework's own TearDown, so the pairs stay balanced.
        TearDown();
        SetUp();
        launchShopWithPanel(midTutorial(c.start));
        host->frames(1);
        // From state 17 the path is 18 after one frame, 19 after OK, and 20 once the checkpoint
        // passes.
        ASSERT_EQ(data()->getTutorialState(), c.start + 1);
        ASSERT_NE(dishWindow(), nullptr);
        tapOk();
        ASSERT_EQ(data()->getTutorialState(), c.start + 2);

        // Pays in exactly the threshold and waits several frames; the single coin added below then
        // makes 501 against 500, or 101 against 100, and passes on the very next frame.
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
        // The pointer is one step above the lifted label, so the label never covers it.
        EXPECT_EQ(find({Game::kTagPointerTop})->getLocalZOrder(), 255);
        EXPECT_EQ(find({c.liftedLabel})->getLocalZOrder(), 254);
        EXPECT_EQ(find({Game::kTagPointerTop})->getRotation(), c.start == 17 ? 180.0f : -90.0f);
    }
}

TEST_F(TutorialTest, TheFirstStepGreysTheFooterAndPlaysTheIntroduction) {
    launchShopWithPanel(midTutorial(0));
    EXPECT_NE(find({Game::kTagShutter}), nullptr);
    EXPECT_NE(find({Game::kTagVeil}), nullptr);
    // The shutter and the veil are there from the launch, but the move to state 1 and the
    // introduction need this first frame.
    host->frames(1);
    EXPECT_EQ(data()->getTutorialState(), 1);
    EXPECT_NE(scenario(), nullptr);
    for (int tag : {UI::kTagDish, UI::kTagHistory, UI::kTagDetail, UI::kTagSetting, UI::kTagItem}) {
        auto* menu = dynamic_cast<engine::Menu*>(find({Game::kTagFooter, tag}));
        ASSERT_NE(menu, nullptr) << tag;
        EXPECT_FALSE(menu->isEnabled()) << tag;
        EXPECT_EQ(menu->getColor(), engine::Color3B::gray()) << tag;
    }
    // Starting the introduction also records when it was shown; a story never shown has 0 here.
    EXPECT_GT(data()->getShowStoryDate(data()->getStoryKey("claimplist/_menu_tutorial00.plist")), 0);
}

TEST_F(TutorialTest, TheDrawerReactsOnlyInItsTwoStates) {
    struct Case {
        int state;
        bool shutterOpens;
        bool plusOpens;
    };
    // State 9 answers only the shutter, 33 only the plus button, 20 neither and 48 both.
    for (const Case c : {Case{9, true, false}, Case{33, false, true}, Case{20, false, false}, Case{48, true, true}}) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        TearDown();
        SetUp();
        engine::ValueMap save = midTutorial(c.state);
        // The same ample money in every case, so the results differ by state alone.
        save["_coinNum"] = std::string("50000");
        launchShopWithPanel(save);
        host->wait(0.5);
        // Window or scenario of a state's own work is not what this case looks at.
        game()->removeChildByTag(Game::kTagWindow);
        tapRowButton(shutterButton(1));
        host->frames(2);
        EXPECT_EQ(dishWindow() != nullptr, c.shutterOpens) << "shutter";
        // A window left by the shutter would otherwise be taken for one opened by the plus button.
        game()->removeChildByTag(Game::kTagWindow);
        tapRowButton(plusButton(0));
        host->frames(2);
        EXPECT_EQ(dishWindow() != nullptr, c.plusOpens) << "plus";
    }
}
