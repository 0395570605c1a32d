// The motivation mini-game on the shop floor, and the complaint that leads to it.
#include <algorithm>

#include "Claim.h"
#include "GameTestFixture.h"
#include "Modal.h"
#include "engine/ProgressTimer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class YarukiTest : public GameSceneTest {
protected:
    // A shop with room for more customers and nobody due to arrive.
    void startGame() {
        launchShop(shopSave());
        host->frames(1);
        game()->showYaruki();
        host->wait(0.5);  // slid down into view
        ASSERT_TRUE(window());
    }

    // The mini-game's window: the one at the window tag holding the progress bar.
    engine::Node* window() const {
        for (const auto& c : layer()->getChildren())
            if (c->getTag() == Game::kTagWindow && c->getChildByTag(236)) return c.get();
        return nullptr;
    }
    float percent() const {
        auto* bar = dynamic_cast<engine::ProgressTimer*>(window()->getChildByTag(236));
        return bar ? bar->getPercentage() : -1;
    }
    engine::Vec2 tapArea() const {
        for (const auto& c : window()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(c.get())) return centreOf(menu->getChildren().front().get());
        ADD_FAILURE() << "no tap area";
        return {};
    }
    engine::Sprite* button() const { return dynamic_cast<engine::Sprite*>(window()->getChildByName("yarukiButton")); }
    const engine::Label* counter() const {
        for (const auto& c : window()->getChildren())
            if (auto* l = dynamic_cast<const engine::Label*>(c.get()); l && l->isCharMap()) return l;
        return nullptr;
    }
    int thoughts() const {
        int n = 0;
        for (const auto& c : window()->getChildren()) n += c->getTag() == 238;
        return n;
    }
    void tapTimes(int n) {
        const auto p = tapArea();
        for (int i = 0; i < n; ++i) host->tap(p);
    }
};

TEST_F(YarukiTest, StartsAtNoTapsWithFifteenSecondsShownFromTheFirstFrame) {
    launchShop(shopSave());
    host->frames(1);
    game()->showYaruki();
    EXPECT_EQ(effectCount("bgm_se/shock3.mp3"), 1);
    EXPECT_TRUE(game()->isYarukiActive());
    EXPECT_EQ(game()->getTapCount(), 0);
    EXPECT_FLOAT_EQ(game()->getTimeLeft(), 15);
    ASSERT_TRUE(window());
    EXPECT_TRUE(dynamic_cast<Modal*>(window()));
    ASSERT_TRUE(counter());
    EXPECT_EQ(counter()->getString(), "15");
    EXPECT_FLOAT_EQ(percent(), 0);
    host->wait(1);
    EXPECT_EQ(counter()->getString(), "14");
    host->wait(5);
    EXPECT_EQ(counter()->getString(), "9");
}

// The start banner overlaps the top of the bar; it must be the one in front while it shows.
TEST_F(YarukiTest, TheStartBannerIsDrawnOverTheBar) {
    startGame();
    const auto& children = window()->getChildren();
    auto at = [&](auto pred) {
        return std::find_if(children.begin(), children.end(), [&](const auto& c) { return pred(c.get()); }) -
               children.begin();
    };
    const auto bar = at([](engine::Node* n) { return n->getTag() == 236; });
    const auto banner = at([](engine::Node* n) { return n->getPictureName() == "main_yaruki_start.png"; });
    ASSERT_LT(banner, static_cast<long>(children.size()));
    EXPECT_LT(bar, banner) << "children are drawn in order";
}

TEST_F(YarukiTest, EachTapFillsTheBarAndSendsAThoughtAcross) {
    startGame();
    tapTimes(3);
    EXPECT_EQ(game()->getTapCount(), 3);
    EXPECT_FLOAT_EQ(percent(), 7.5f);
    EXPECT_EQ(thoughts(), 3);
    EXPECT_EQ(effectCount("bgm_se/switch1.mp3"), 3);
    host->wait(2.6);
    EXPECT_EQ(thoughts(), 0) << "a thought crosses in 2.5 s and goes";
}

TEST_F(YarukiTest, TheFortiethTapWinsEvenInTheLastFrame) {
    startGame();
    tapTimes(39);
    ASSERT_TRUE(game()->isYarukiActive());
    const auto p = tapArea();
    host->touchDown(p);
    // Run on until the next frame's count-down would end the game.
    while (game()->getTimeLeft() > 1.5f * kFrame) host->frames(1);
    ASSERT_GT(game()->getTimeLeft(), 0);
    host->touchUp(p);
    EXPECT_FALSE(game()->isYarukiActive());
    EXPECT_FLOAT_EQ(percent(), 100);
    host->frames(1);
    EXPECT_EQ(effectCount("bgm_se/trumpet1.mp3"), 1);
    EXPECT_EQ(effectCount("bgm_se/gong-played2.mp3"), 0);
    EXPECT_TRUE(data()->getFeverFlg());
    // The part-timer at work made way for the two victory pictures.
    EXPECT_FALSE(window()->getChildByTag(237));
    ASSERT_TRUE(window()->getChildByTag(239));
    EXPECT_EQ(window()->getChildByTag(239)->getPictureName(), "yaruki/main_yaruki_end_bg_1.png");
    EXPECT_EQ(window()->getChildByTag(240)->getPictureName(), "yaruki/main_yaruki_end_bg_3.png");
    host->wait(2.5);
    EXPECT_FALSE(window());
}

TEST_F(YarukiTest, ATapAfterTheTimeCountsNothingButTheButtonStillAnimates) {
    startGame();
    tapTimes(5);
    host->wait(15);
    EXPECT_FALSE(game()->isYarukiActive());
    EXPECT_EQ(effectCount("bgm_se/gong-played2.mp3"), 1);
    EXPECT_FALSE(data()->getFeverFlg());
    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->getChildByTag(237)) << "a lost game keeps the part-timer under the banner";
    EXPECT_EQ(window()->getChildByTag(239)->getPictureName(), "yaruki/main_yaruki_end_bg_0.png");
    EXPECT_EQ(counter()->getString(), "0");

    const int clicks = effectCount("bgm_se/switch1.mp3");
    tapTimes(36);  // enough for a win, had they counted
    EXPECT_FLOAT_EQ(percent(), 12.5f);
    EXPECT_EQ(thoughts(), 0);
    EXPECT_EQ(effectCount("bgm_se/trumpet1.mp3"), 0);
    EXPECT_FALSE(data()->getFeverFlg());
    EXPECT_EQ(effectCount("bgm_se/switch1.mp3"), clicks + 36);
    host->wait(0.2);
    ASSERT_TRUE(window());
    ASSERT_TRUE(button());
    EXPECT_EQ(button()->getNumberOfRunningActions(), 0u);
    host->touchDown(tapArea());
    host->touchUp(tapArea());
    EXPECT_EQ(button()->getNumberOfRunningActions(), 1u) << "the button animates";
    host->frames(1);
    EXPECT_EQ(button()->getPictureName(), "main_yaruki_button_on.png");
    host->wait(0.2);
    EXPECT_EQ(button()->getPictureName(), "main_yaruki_button_off.png");
    EXPECT_EQ(button()->getNumberOfRunningActions(), 0u);

    host->wait(2.5);
    EXPECT_FALSE(window());
    game()->showYaruki();
    EXPECT_EQ(game()->getTapCount(), 0) << "the next game starts again at no taps";
}

// Customers who came in within 14.9 s of a start when the next one is due after 11 s.
class ArrivalTest : public YarukiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ArrivalTest, NoCustomerArrivesWhileTheGameRuns) {
    const bool playing = GetParam();
    launchShop(shopSave());
    host->frames(1);
    if (playing) game()->showYaruki();
    const int before = data()->getCurrentCustomerNum();
    ASSERT_LT(before, data()->getMaxCustomerNum());
    host->wait(14.9);
    EXPECT_EQ(data()->getCurrentCustomerNum(), playing ? before : before + 1);
}

INSTANTIATE_TEST_SUITE_P(Games, ArrivalTest, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "DuringAGame" : "WithoutAGame"); });

// --- a complaint leads to the scenario, then to the mini-game ---------------------------

class ComplaintTest : public YarukiTest {
protected:
    // Customer 0 seated, one visit short of its 20th; no complaint for over an hour.
    static engine::ValueMap complaintSave() {
        auto save = shopSave();
        save["_lastClaimTime"] = kMorning - 4000;
        save["_areaNums"] = engine::ValueVector{engine::Value(1)};
        save["_charaNums"] = engine::ValueVector{engine::Value(0), engine::Value(1)};
        save["_totalCustomerNums"] = engine::ValueVector{engine::Value(19), engine::Value(19)};
        return save;
    }
    Claim* player() const {
        for (const auto& c : layer()->getChildren())
            if (auto* p = dynamic_cast<Claim*>(c.get())) return p;
        return nullptr;
    }
    Mob* seated(int id) const {
        for (int k = 0; k < Game::kSeatCount; ++k)
            if (auto* m = mobOnSeat(k); m && m->getCustomerId() == id) return m;
        return nullptr;
    }
};

TEST_F(ComplaintTest, TheTwentiethVisitLeadsToTheScenarioThenTheMiniGame) {
    launchShop(complaintSave());
    host->frames(1);
    Mob* customer = seated(0);
    ASSERT_TRUE(customer);
    const auto head = headOf(customer);
    host->touchDown(head);
    host->touchUp(head);
    EXPECT_EQ(data()->getClaim(), 0);
    EXPECT_FALSE(player());
    host->frames(1);
    Claim* p = player();
    ASSERT_TRUE(p) << "the scenario starts on the next frame";
    EXPECT_EQ(p->getTag(), Game::kTagWindow);
    EXPECT_EQ(data()->getClaim(), -1);
    EXPECT_EQ(data()->getTotalClaimNum(), 1);
    // The story seen is the complaint of customer 0, or now and then a robbery or a strike.
    const int stories[] = {11, 23, 24};
    const int seen = std::count_if(std::begin(stories), std::end(stories),
                                   [&](int story) { return data()->getShowStoryDate(story) > 0; });
    EXPECT_EQ(seen, 1);

    host->wait(2.1);  // the cut-in
    for (int i = 0; i < 20 && !window(); ++i) host->tap({600, 300});
    ASSERT_TRUE(window()) << "the mini-game follows the scenario";
    EXPECT_TRUE(game()->isYarukiActive());
    EXPECT_TRUE(p->hasEnded());
    host->wait(2.5);
    EXPECT_FALSE(player());
    EXPECT_TRUE(window());
}

TEST_F(ComplaintTest, AComplaintDueDuringTheGoalCutInIsDropped) {
    auto save = complaintSave();
    save["_goalNum"] = 49;  // one short of the first goal of 50
    launchShop(save);
    host->frames(1);
    ASSERT_EQ(data()->getNorma() - data()->getGoalNum(), 1);
    // Customer 1 reaches the goal (a serve that reaches it schedules nothing) ...
    host->tap(headOf(seated(1)));
    ASSERT_EQ(data()->getClaim(), -1);
    host->frames(1);
    ASSERT_TRUE(find({Game::kTagCutInBg})) << "the goal cut-in is on screen";
    // ... and customer 0's 20th visit falls due while the cut-in shows.
    host->tap(headOf(seated(0)));
    EXPECT_FALSE(player());
    EXPECT_EQ(data()->getClaim(), -1) << "dropped, not postponed";
    EXPECT_EQ(data()->getTotalClaimNum(), 0);
    host->wait(3);
    EXPECT_FALSE(player());
    EXPECT_FALSE(window());
}

}  // namespace
