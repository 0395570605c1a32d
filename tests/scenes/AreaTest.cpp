// The menu-development drawer on the shop floor: rows, miniatures, the dish window's make and
// open rules, refusals, stories after an opening, and what counts as a tap on a row.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace {

// Drives the running shop scene through a fixture that builds a save from a list of dish counts
// and an optional sum of money, launches the shop with the drawer, and then taps, steps frames and
// looks nodes up by tag. A row's node is found at a base tag plus the dish index, so index 0 uses
// the bare tag. Checks pair what the screen shows with the count and coins in the game data. Input
// needs a few frames to take effect, and longer waits let animations finish before the result is
// read.
struct Miniature {
    float x, y, scale;
};

// Front row from x 100 leftwards, middle row from 130 at 0.85, back row from 160 at 0.7.
std::vector<Miniature> expectedMiniatures(int n) {
    // Copy 9, for example, falls in row 1 at k 2, so it is expected at x 130 - 120 = 10, y 55,
    // scale 0.85. The step of 60 is the same in all rows and does not shrink with the scale. n
    // must not exceed 21, because copy 21 would give row 3, past the end of the three-element
    // arrays.
    std::vector<Miniature> out;
    for (int u = 0; u < n; ++u) {
        const int row = u / 7, k = u % 7;
        const float startX[] = {100, 130, 160}, y[] = {35, 55, 70}, scale[] = {1.0f, 0.85f, 0.7f};
        out.push_back({startX[row] - 60.0f * static_cast<float>(k), y[row], scale[row]});
    }
    return out;
}

}  // namespace

TEST_F(AreaSceneTest, MiniaturesStandInThreeRowsOfSevenAndStopAtTwentyOne) {
    struct Case {
        int count;
        int shown;
    };
    // 8 puts the first copy in the middle row, 21 fills all three rows, and 25 and 100 must draw
    // no more than that. The position in this table is also the dish index, since the counts are
    // handed to the save in the same order.
    const std::vector<Case> cases = {{1, 1}, {8, 8}, {21, 21}, {25, 21}, {100, 21}};
    std::vector<int> counts;
    for (const auto& c : cases) counts.push_back(c.count);
    launchShopWithPanel(shopWithDishes(counts));

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("dish " + std::to_string(i) + " count " + std::to_string(cases[i].count));
        auto* layer = rowNode(Area::kTagMiniature + static_cast<int>(i));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getName(), Area::miniatureName(static_cast<int>(i)));
        // Rows are 135 apart counting down from 1440: dish 0 sits at y 1305, dish 4 at 765.
        EXPECT_EQ(layer->getPosition(), engine::Vec2(320, 1440 - 135.0f * static_cast<float>(i) - 135));
        // Drawn back to front: the first copy has the highest z-order.
        std::vector<engine::Node*> copies;
        for (const auto& c : layer->getChildren()) copies.push_back(c.get());
        // Sorting by z-order makes copies[u] the u-th miniature whatever order the layer keeps its
        // children in. The loop below expects the values to run from 100 down, without gaps or
        // ties.
        std::sort(copies.begin(), copies.end(),
                  [](engine::Node* a, engine::Node* b) { return a->getLocalZOrder() > b->getLocalZOrder(); });
        const auto expected = expectedMiniatures(cases[i].shown);
        // Stops the test on a mismatch, as the loop indexes copies by the expected size.
        ASSERT_EQ(copies.size(), expected.size());
        for (size_t u = 0; u < expected.size(); ++u) {
            SCOPED_TRACE("copy " + std::to_string(u));
            EXPECT_EQ(copies[u]->getLocalZOrder(), 100 - static_cast<int>(u));
            EXPECT_FLOAT_EQ(copies[u]->getPositionX(), expected[u].x);
            EXPECT_FLOAT_EQ(copies[u]->getPositionY(), expected[u].y);
            EXPECT_FLOAT_EQ(copies[u]->getScale(), expected[u].scale);
        }
    }
}

TEST_F(AreaSceneTest, TheMakeButtonsFollowTheCountLimits) {
    struct Case {
        int count;
        bool tenAllowed;
        bool oneAllowed;
        const char* cost;  // empty: a number
    };
    // The limit is 100 portions: 90 + 10 just reaches it, 91 + 10 would pass it, and 99 still has
    // room for one. At 100 nothing can be made, so the cost shows a dash in place of a number.
    const std::vector<Case> cases = {{90, true, true, ""}, {91, false, true, ""}, {99, false, true, ""}, {100, false, false, "金额:-日元"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        // The framework has already run SetUp once, so each case tears that shop down before
        // building its own. Otherwise the count, coins and open window of the previous case would
        // carry over. The last SetUp is left for the framework's own TearDown.
        TearDown();
        SetUp();
        launchShopWithPanel(shopWithDishes({c.count}));
        panel()->showAreaWindow(0);
        host->frames(1);
        ASSERT_NE(dishWindow(), nullptr);
        if (*c.cost) {
            EXPECT_EQ(costText(), c.cost);
        } else {
            EXPECT_EQ(costText(), "金额:" + data()->getFormatAddAreaCoinNum(0) + "日元");
        }

        // Coins and price are read before the tap, while the count is still the one being paid
        // for.
        Money money = data()->getCoinNum();
        Money tenCost = data()->getAdd10AreaCoinNum(0);
        tapMakeTen();
        host->frames(2);
        EXPECT_EQ(count(0), c.tenAllowed ? c.count + 10 : c.count);
        EXPECT_EQ(data()->getCoinNum(), c.tenAllowed ? Money(money - tenCost) : money);
        // Only the case of 90 leaves here: its count is now 100, so the single-portion
        // expectations for the starting count no longer apply.
        if (c.tenAllowed) continue;
        EXPECT_EQ(effectCount("bgm_se/error.mp3"), 0) << "the make-ten button is a plain picture here";

        money = data()->getCoinNum();
        Money oneCost = data()->getAddAreaCoinNum(0);
        tapMake();
        host->frames(2);
        EXPECT_EQ(count(0), c.oneAllowed ? c.count + 1 : c.count);
        EXPECT_EQ(data()->getCoinNum(), c.oneAllowed ? Money(money - oneCost) : money);
        EXPECT_EQ(effectCount("bgm_se/error.mp3"), c.oneAllowed ? 0 : 1);
        ASSERT_NE(dishWindow(), nullptr) << "the window stays (or is reopened with the new count)";
        // A successful make must also refresh the number in the row behind the window.
        if (c.oneAllowed) {
            EXPECT_EQ(dynamic_cast<engine::Label*>(rowNode(Area::kTagCount))->getString(), std::to_string(c.count + 1));
        }
    }
}

TEST_F(AreaSceneTest, ShortMoneyIsRefusedWithTheRedPulseAndChangesNothing) {
    // 50,000 cannot pay the second dish (60,000), nor another portion of the first at level 30.
    launchShopWithPanel(shopWithDishes({30}, "50000"));
    struct Case {
        const char* what;
        int dish;
        bool open;
    };
    // Both cases share one shop, which works only because a refusal changes nothing. The sound
    // count is therefore compared with a value taken at the start of each case.
    for (const Case c : {Case{"open", 1, true}, Case{"make", 0, false}}) {
        SCOPED_TRACE(c.what);
        const int before = count(c.dish);
        const int errors = effectCount("bgm_se/error.mp3");
        panel()->showAreaWindow(c.dish);
        host->frames(1);
        const std::string label = costText();
        if (c.open) {
            tapOpen();
        } else {
            tapMake();
        }
        // Two frames catch the pulse while the label is still red and stretched; the half second
        // further down lets it return to white and normal height.
        host->frames(2);
        EXPECT_EQ(effectCount("bgm_se/error.mp3"), errors + 1);
        ASSERT_NE(costLabel(), nullptr);
        EXPECT_EQ(costLabel()->getColor(), engine::Color3B::red());
        EXPECT_GT(costLabel()->getScaleY(), 1.0f);
        host->wait(0.5);
        EXPECT_EQ(costLabel()->getColor(), engine::Color3B::white());
        EXPECT_FLOAT_EQ(costLabel()->getScaleY(), 1.0f);
        EXPECT_EQ(costText(), label);
        EXPECT_EQ(count(c.dish), before);
        EXPECT_EQ(data()->getCoinNum(), Money(50000));
        if (c.open) {
            EXPECT_NE(rowNode(Area::kTagBlind + c.dish), nullptr) << "the shutter stays down";
        }
        // The window has to be gone before the next case opens one for another dish.
        tapWindowClose();
        host->wait(0.5);
        EXPECT_EQ(dishWindow(), nullptr);
    }
}

TEST_F(AreaSceneTest, OpeningTheFirstDishPlaysNoStory) {
    launchShopWithPanel(shopWithDishes({}, "50000"));
    tapRowButton(shutterButton(0));
    host->frames(2);
    ASSERT_NE(dishWindow(), nullptr);
    tapOpen();
    host->frames(2);
    EXPECT_EQ(count(0), 1);
    // The first dish costs 1000, taken from the 50000 in the save.
    EXPECT_EQ(data()->getCoinNum(), Money(49000));
    EXPECT_EQ(effectCount("bgm_se/curtain-open1.mp3"), 1);
    // Long enough to outlast the shrink and the one-second pause after which a story would begin,
    // so finding no window here is not merely looking too early.
    host->wait(1.5);
    EXPECT_EQ(find({Game::kTagWindow}), nullptr);
    EXPECT_EQ(rowNode(Area::kTagBlind), nullptr) << "the shutter has rolled up";
    EXPECT_NE(plusButton(0), nullptr);
    EXPECT_EQ(text(Game::kTagUnitPrice), "顾客单价 / " + money::toText(data()->getTotalUnitPrice()) + "日元");
}

TEST_F(AreaSceneTest, OpeningTheFourthDishPlaysItsStoryAfterTheWindowAndRedrawsTheStore) {
    launchShopWithPanel(shopWithDishes({1}, "2000000"));
    const std::string file = "claimplist/_menu_02.plist";
    ASSERT_EQ(Area::storyFile(3), file);
    panel()->showAreaWindow(3);
    host->frames(1);
    // Holding a reference keeps the old scenery alive after it is replaced. With a bare pointer,
    // the new node could be allocated at the same address and the final comparison would wrongly
    // see no change.
    engine::RefPtr<engine::Node> sceneryBefore = find({Game::kTagScenery});
    tapOpen();
    host->frames(1);
    EXPECT_EQ(count(3), 1);
    EXPECT_GT(data()->getShowStoryDate(data()->getStoryKey(file)), 0) << "marked seen at the opening";

    // Shrinks in 0.2 s, waits 1 s: the story comes after that, not before.
    host->wait(1.1);
    // About 1.1 s after the tap the 1.2 s sequence is still running; the further 0.2 s carries it
    // past the end.
    EXPECT_NE(dishWindow(), nullptr);
    EXPECT_EQ(scenario(), nullptr);
    host->wait(0.2);
    EXPECT_EQ(dishWindow(), nullptr);
    Claim* player = scenario();
    ASSERT_NE(player, nullptr);
    // The expected number of steps comes from the story file itself, so editing the story does not
    // break this check.
    auto steps = director()->getFileUtils().getValueMapFromFile(file)["scenario"].asValueVector();
    EXPECT_EQ(player->getStepCount(), static_cast<int>(steps.size()));
    EXPECT_EQ(find({Game::kTagScenery}), sceneryBefore.get()) << "the store is redrawn only when the story ends";

    // The cap of 40 taps turns a story that never ends into a failed assertion instead of an
    // endless loop.
    for (int k = 0; k < 40 && !player->hasEnded(); ++k) {
        host->tap({kCx, kCy});
        host->frames(2);
    }
    ASSERT_TRUE(player->hasEnded());
    EXPECT_NE(find({Game::kTagScenery}), sceneryBefore.get()) << "changeStore replaced the scenery";
}

TEST_F(AreaSceneTest, ARowButtonReactsToATapButNotToADragOfFivePoints) {
    struct Case {
        float drag;
        bool opens;
    };
    // The boundary lies between 4 and 5 points: a finger that moves 4 still taps, one that moves 5
    // drags.
    for (const Case c : {Case{0, true}, Case{4, true}, Case{5, false}, Case{12, false}}) {
        SCOPED_TRACE("drag " + std::to_string(c.drag));
        TearDown();
        SetUp();
        launchShopWithPanel(shopWithDishes({5}));
        auto* button = plusButton(0);
        ASSERT_NE(button, nullptr);
        const engine::Vec2 at = centreOf(button);
        host->touchDown(at);
        host->frames(1);
        // The zero case sends no move event at all, only down and up at the same point.
        if (c.drag > 0) {
            host->touchMove(at + engine::Vec2(0, c.drag));
            host->frames(1);
        }
        host->touchUp(at + engine::Vec2(0, c.drag));
        host->frames(2);
        EXPECT_EQ(dishWindow() != nullptr, c.opens);
    }
}

TEST_F(AreaSceneTest, ARowUnderTheFooterDoesNotReact) {
    launchShopWithPanel(shopWithDishes({}));
    // Closed drawer: row 2's shutter plate reaches into the list window, but mostly lies
    // under the footer.
    auto* button = shutterButton(2);
    ASSERT_NE(button, nullptr);
    const engine::Vec2 low = button->convertToWorldSpace({0, 0});
    // Confirms the premise: the plate's lower edge must be below y 133, or the tap would not be
    // testing the covered area.
    ASSERT_LT(low.y, 163 - 30);
    const int clicks = effectCount("bgm_se/btn.mp3");
    tapRowButton(button);
    host->frames(2);
    EXPECT_EQ(dishWindow(), nullptr);
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), clicks) << "a refused tap makes no sound";

    // The counterpart in the same shop shows that taps on shutters do work here, so the refusal
    // above comes from the row's position.
    tapRowButton(shutterButton(1));
    host->frames(2);
    EXPECT_NE(dishWindow(), nullptr) << "the row above the footer opens its window";
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), clicks + 1);
}

TEST_F(AreaSceneTest, TheToggleSlidesTheDrawerAndClosingAClosedDrawerChangesNothing) {
    launchShopWithPanel(shopWithDishes({}));
    Area* area = panel();
    auto* view = area->getScrollView();
    const engine::Vec2 closedAt = area->getPosition();
    EXPECT_EQ(closedAt, engine::Vec2(0, 1136 - 1800));
    EXPECT_EQ(view->getViewSize(), engine::Size(640, 1136 - 820));

    // Closing must not shift the drawer down by another 400 or resize the list when it is already
    // closed.
    area->close();
    host->wait(0.5);
    EXPECT_EQ(area->getPosition(), closedAt);
    EXPECT_FALSE(area->isOpen());
    EXPECT_EQ(view->getViewSize(), engine::Size(640, 1136 - 820));
    EXPECT_EQ(view->getPosition(), engine::Vec2(0, 820));

    tapToggle();
    host->wait(0.5);
    EXPECT_TRUE(area->isOpen());
    // The drawer rises from -664 to -264 while the list's own y drops from 820 to 420. Both sums
    // give 156, so the list's lower edge stays put and its height grows upwards from 316 to 716.
    EXPECT_EQ(area->getPosition(), closedAt + engine::Vec2(0, 400));
    EXPECT_EQ(view->getViewSize(), engine::Size(640, 1136 - 420));
    EXPECT_EQ(view->getPosition(), engine::Vec2(0, 420));
    auto* hit = area->getChildByTag(Area::kTagHitSprite);
    ASSERT_NE(hit, nullptr);
    // The hit sprite has to follow the list's new size and position, not keep those of the closed
    // drawer.
    EXPECT_EQ(hit->getContentSize(), view->getViewSize());
    EXPECT_EQ(hit->getPosition(), view->getPosition());

    tapToggle();
    host->wait(0.5);
    EXPECT_FALSE(area->isOpen());
    EXPECT_EQ(area->getPosition(), closedAt);
    EXPECT_EQ(view->getViewSize(), engine::Size(640, 1136 - 820));
}

TEST_F(AreaSceneTest, RowsShowNameCountAndUnitPrice) {
    launchShopWithPanel(shopWithDishes({12}));
    EXPECT_EQ(dynamic_cast<engine::Label*>(rowNode(Area::kTagCount))->getString(), "12");
    EXPECT_EQ(dynamic_cast<engine::Label*>(rowNode(Area::kTagSuffix))->getString(), data()->getAreaSuffix(0));
    EXPECT_EQ(dynamic_cast<engine::Label*>(rowNode(Area::kTagRowPrice))->getString(),
              "顾客单价 / " + money::toText(data()->getUnitPrice(0)) + "日元");
    // Starts at 1 because only dish 0 was given a count; a dish without portions keeps its shutter
    // and has no plus button.
    for (int i = 1; i < Area::kDishCount; ++i) {
        EXPECT_NE(rowNode(Area::kTagBlind + i), nullptr) << "dish " << i;
        EXPECT_EQ(rowNode(Area::kTagPlus + i), nullptr) << "dish " << i;
    }
}
