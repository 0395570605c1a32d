// The customer goal, its cut-in, the salary button and the salary window.
#include "GameTestFixture.h"
#include "engine/ProgressTimer.h"

namespace {

// Plays the shop floor up to a reached goal and checks what follows: the count, the cut-in, the
// salary button with its badge and number, and the window that pays out. The tests start from a
// save edited before launch, then drive the game with touches and counted frames. Nodes are looked
// up by tag, while amounts and flags come from the data manager. Serving the customer on seat 17
// is what completes a goal, so the helpers make sure that seat is taken first. Salaries pile up
// across goals until the window is opened, which empties them into the deposit.
engine::ValueVector texts(std::initializer_list<const char*> items) {
    engine::ValueVector v;
    for (const char* s : items) v.emplace_back(std::string(s));
    return v;
}

}  // namespace

class GoalTest : public GameSceneTest {
protected:
    // One seated customer, a goal one short of being reached.
    void launchOneShort(engine::ValueMap save = shopSave()) {
        // The save is a by-value copy, so these keys reach only this launch. With a goal of 50, a
        // count of 49 leaves exactly one customer to serve.
        save["_goalNum"] = 49;
        save["_charaNums"] = engine::ValueVector{engine::Value(0)};
        launchShop(save);
        host->frames(1);
        ASSERT_NE(mobOnSeat(17), nullptr);
    }
    // Brings the goal count to one short by the data manager's own rule, then serves the
    // customer on seat 17 (seating a fresh one first when needed).
    void reachAGoal() {
        while (data()->getGoalNum() != data()->getNorma() - 1) data()->subCustomerNum(29);
        if (!mobOnSeat(17)) data()->setWashSpawnFlg(true);
        // Waits at most 240 frames, four seconds at 60 a second, and stops as soon as the customer
        // can be picked. A customer who is seated but not yet pickable keeps the loop going.
        for (int f = 0; f < 60 * 4 && !(mobOnSeat(17) && mobOnSeat(17)->isPickable()); ++f) host->frames(1);
        ASSERT_NE(mobOnSeat(17), nullptr);
        host->tap(headOf(mobOnSeat(17)));
        host->wait(0.6);  // walked out: the seat is free again
    }
};

TEST_F(GoalTest, TheGoalShowsItsCountInThreeDigitsAndItsProgress) {
    auto save = shopSave();
    save["_goalNum"] = 7;
    launchShop(save);
    EXPECT_EQ(text(Game::kTagGoalLabel), "007/50人");
    auto* progress = dynamic_cast<engine::ProgressTimer*>(find({Game::kTagGoalProgress}));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getType(), engine::ProgressTimer::Type::Radial);
    // 7 of 50 is 14 percent.
    EXPECT_FLOAT_EQ(progress->getPercentage(), 14);
    for (int tag : {Game::kTagGoalFrame, Game::kTagGoalTitle}) EXPECT_NE(find({tag}), nullptr) << tag;
    EXPECT_EQ(find({Game::kTagSalaryButton}), nullptr) << "no salary waiting";
    EXPECT_EQ(find({Game::kTagSalaryBadge}), nullptr);
    EXPECT_EQ(find({Game::kTagSalaryCount}), nullptr);
}

TEST_F(GoalTest, TheFiftiethCustomerBringsTheCutInNextFrameAndTheSalaryButton) {
    launchOneShort();
    // The touch is split into down and up because no frame may run between the release and the
    // checks below. The touch itself raises the cut-in flag and updates the count and button; the
    // cut-in is built by the following frame.
    host->touchDown(headOf(mobOnSeat(17)));
    host->frames(1);
    host->touchUp(headOf(mobOnSeat(17)));
    EXPECT_TRUE(data()->getNormaCutInFlg());
    EXPECT_EQ(find({Game::kTagCutInBg}), nullptr) << "not in the frame of the touch";
    // The count went from 49 to 50 and started over at zero.
    EXPECT_EQ(text(Game::kTagGoalLabel), "000/50人");
    EXPECT_NE(find({Game::kTagSalaryButton}), nullptr);
    EXPECT_NE(find({Game::kTagSalaryBadge}), nullptr);
    EXPECT_EQ(text(Game::kTagSalaryCount), "1");

    host->frames(1);
    auto* bg = find({Game::kTagCutInBg});
    auto* txt = find({Game::kTagCutInText});
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(txt, nullptr);
    // The frame that shows the cut-in also lowers the flag, so later frames do not start it again.
    EXPECT_FALSE(data()->getNormaCutInFlg());
    EXPECT_EQ(effectCount("bgm_se/microwave-tin1.mp3"), 1);
    for (const auto& child : layer()->getChildren()) {
        if (child.get() == bg || child.get() == txt) continue;
        // Strictly lower, so with the cut-in background at 259 everything else on the layer stays
        // at 258 or below. The two cut-in nodes are left out of the comparison.
        EXPECT_LT(child->getLocalZOrder(), bg->getLocalZOrder()) << "cut-in above tag " << child->getTag();
    }
    EXPECT_EQ(bg->getLocalZOrder(), 259);
    EXPECT_LT(bg->getPositionX(), 0) << "comes in from the left";
    EXPECT_GT(txt->getPositionX(), 640) << "and from the right";

    host->wait(0.6);
    EXPECT_NEAR(bg->getPositionX(), 320, 1) << "the two meet in the middle";
    EXPECT_NEAR(txt->getPositionX(), 320, 1);
    host->wait(2);
    EXPECT_EQ(find({Game::kTagCutInBg}), nullptr);
    EXPECT_EQ(find({Game::kTagCutInText}), nullptr);
    EXPECT_EQ(effectCount("bgm_se/microwave-tin1.mp3"), 1) << "once per goal";
}

TEST_F(GoalTest, FurtherGoalsOnlyCountUpAndTenUncollectedLeaveNine) {
    launchOneShort();
    for (int goal = 1; goal <= 10; ++goal) {
        reachAGoal();
        // Goals 1 to 9 show their own number; goal 10 still shows 9 because the tenth salary is
        // not added.
        EXPECT_EQ(text(Game::kTagSalaryCount), std::to_string(std::min(goal, 9))) << "goal " << goal;
        // Counting the nodes, rather than just finding one, shows that a later goal reuses the
        // button instead of stacking a second one on it.
        EXPECT_EQ(childrenWithTag(Game::kTagSalaryButton), 1) << "goal " << goal;
        EXPECT_EQ(childrenWithTag(Game::kTagSalaryBadge), 1) << "goal " << goal;
    }
    EXPECT_EQ(data()->getSalarySize(), 9);
}

TEST_F(GoalTest, TheSalaryWindowShowsTheAmountAndMovesItIntoTheDeposit) {
    auto save = shopSave();
    save["_salary"] = texts({"1000", "250000"});
    launchShop(save);
    EXPECT_EQ(text(Game::kTagSalaryCount), "2");
    auto* button = dynamic_cast<engine::Menu*>(find({Game::kTagSalaryButton}));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->getChildrenCount(), 1u);

    // The tag belongs to the menu, so the tap goes to its single item.
    tapNode(button->getChildren().front().get());
    auto* window = find({Game::kTagWindow});
    ASSERT_NE(window, nullptr);
    std::vector<std::string> shown;
    for (const auto& child : window->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child.get())) shown.push_back(l->getString());
    // Labels are gathered in child order, so this fixes their order as well as their words. Two
    // salaries of 1000 and 250000 give 2次 and 251,000.
    EXPECT_EQ(shown, (std::vector<std::string>{"工资(　　　)", "2次", "251,000日元", "入手！",
                                                "※工资最多只能存9次\n请务必注意"}));
    EXPECT_EQ(data()->getDeposit(), Money(500 + 251000));
    EXPECT_EQ(data()->getSalarySize(), 0);
    EXPECT_EQ(effectCount("bgm_se/clearing1.mp3"), 1);
    for (int tag : {Game::kTagSalaryButton, Game::kTagSalaryBadge, Game::kTagSalaryCount})
        EXPECT_EQ(find({tag}), nullptr) << "gone while the window is open: " << tag;
    // Read from disk while the window is still open: the payout is saved on opening, not on
    // closing. 500 + 251000 makes 251500.
    EXPECT_EQ(savedFile()["_deposit"].asString(), "251500");

    // The close button shrinks the window away.
    engine::MenuItem* close = nullptr;
    // The close item is the first child of a menu inside the window; if there were several menus,
    // the last would win.
    for (const auto& child : window->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) close = dynamic_cast<engine::MenuItem*>(menu->getChildren().front().get());
    ASSERT_NE(close, nullptr);
    tapNode(close);
    host->wait(0.25);
    EXPECT_EQ(find({Game::kTagWindow}), nullptr);
    EXPECT_EQ(find({Game::kTagSalaryButton}), nullptr) << "until the next goal";
}
