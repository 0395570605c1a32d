// The shop floor as a whole: what it builds, the full-shop sign and crowd voices, the return
// from the background, the back key, and the first start before the tutorial.
#include <algorithm>

#include "AndroidEnd.h"
#include "GameTestFixture.h"
#include "Girl.h"

class GameTest : public GameSceneTest {
protected:
    // Ten saved customers and none due: a small shop that is full and stays so.
    static engine::ValueMap fullShopSave() {
        // Ten kinds, 0 to 9, and none of them -1, which marks an empty entry; with the limit at
        // ten the shop is full from the start.
        auto save = shopSave();
        engine::ValueVector kinds;
        for (int i = 0; i < 10; ++i) kinds.emplace_back(i);
        save["_charaNums"] = kinds;
        return save;
    }
    // Gives the menu, not the item in it, because the enabled state and the grey colour are read
    // from the menu.
    engine::Menu* dishMenu() const { return dynamic_cast<engine::Menu*>(find({Game::kTagFooter, UI::kTagDish})); }
};

TEST_F(GameTest, AFinishedTutorialBuildsTheWholeShopFloor) {
    launchShop(shopSave());
    ASSERT_NE(game(), nullptr);
    // These nodes must exist straight after launch, before this test runs a frame of its own.
    for (int tag : {15, 16, 20, 21, 22, 56, 57, 59, 61, 62, 63, 64, 79, 83, 247, 248, 249}) {
        EXPECT_NE(find({tag}), nullptr) << "tag " << tag;
    }
    EXPECT_EQ(find({Game::kTagMoney}), nullptr) << "the frame loop draws the money";
    EXPECT_EQ(find({Game::kTagShutter}), nullptr);
    EXPECT_EQ(find({Game::kTagVeil}), nullptr);
    EXPECT_EQ(find({Game::kTagFullSign}), nullptr);
    EXPECT_EQ(audio().currentMusic(), "bgm_se/main.mp3");

    // The labels are filled in by the frame loop, so their texts are read only after a frame.
    host->frames(1);
    EXPECT_NE(find({Game::kTagCustomerCount}), nullptr);
    EXPECT_EQ(text(Game::kTagMoney), "50,000日元");
    EXPECT_EQ(text(Game::kTagCustomerCount), "店铺上限 0/10人");
    EXPECT_EQ(text(Game::kTagUnitPrice), "顾客单价 / 0日元");
    // An empty text also proves that the label exists, since the helper answers with a "no label"
    // message when it is missing.
    EXPECT_EQ(text(Game::kTagCouponCount), "");
    EXPECT_FALSE(find({Game::kTagCouponBadge})->isVisible());
}

TEST_F(GameTest, TheUnitPriceIsPlainDigitsWhileTheMoneyIsGrouped) {
    auto save = shopSave();
    save["_coinNum"] = std::string("1234567");
    // The area raises the unit price to at least four digits, as asserted below. With fewer,
    // grouped and plain digits would look the same and the test would prove nothing.
    save["_areaNums"] = engine::ValueVector{engine::Value(100000)};
    save["_couponNum"] = 3;
    launchShop(save);
    host->frames(1);
    // The expected price comes from the game's own data, so this test pins down the format and not
    // the amount.
    const std::string price = money::toText(data()->getTotalUnitPrice());
    ASSERT_GE(price.size(), 4u);
    EXPECT_EQ(text(Game::kTagUnitPrice), "顾客单价 / " + price + "日元");
    EXPECT_EQ(text(Game::kTagMoney), "1,234,567日元");
    EXPECT_EQ(text(Game::kTagCouponCount), "3");
    EXPECT_TRUE(find({Game::kTagCouponBadge})->isVisible());
}

TEST_F(GameTest, AFullShopShowsTheSignOnceGreysTheDishMenuAndTheCrowdTalks) {
    launchShop(fullShopSave());
    host->frames(1);
    ASSERT_EQ(data()->getCurrentCustomerNum(), 10);
    EXPECT_EQ(text(Game::kTagCustomerCount), "店铺上限 10/10人");
    EXPECT_EQ(childrenWithTag(Game::kTagFullSign), 1);
    ASSERT_NE(dishMenu(), nullptr);
    EXPECT_FALSE(dishMenu()->isEnabled());
    EXPECT_EQ(dishMenu()->getColor(), engine::Color3B::gray());
    // The first voice comes as soon as the shop is found full, not after the first ten seconds.
    EXPECT_EQ(voiceCountWithPrefix("voice/gaya"), 1) << "a crowd voice at once";

    // Brackets the ten-second beat: still one voice at 9.9 s, two at 10.1 s and three at 20.1 s.
    // The sign is counted rather than merely found, because a second one under the same tag would
    // otherwise go unnoticed.
    host->wait(9.9);
    EXPECT_EQ(childrenWithTag(Game::kTagFullSign), 1) << "never a second sign";
    EXPECT_EQ(voiceCountWithPrefix("voice/gaya"), 1);
    host->wait(0.2);
    EXPECT_EQ(voiceCountWithPrefix("voice/gaya"), 2) << "and every ten seconds";
    host->wait(10);
    EXPECT_EQ(voiceCountWithPrefix("voice/gaya"), 3);
}

TEST_F(GameTest, TheSignGoesWhenACustomerHasLeft) {
    launchShop(fullShopSave());
    host->frames(1);
    ASSERT_EQ(childrenWithTag(Game::kTagFullSign), 1);
    // Served before the next arrival is due, so the seat stays free for a while.
    host->tap(headOf(mobOnSeat(17)));
    // The served customer still counts while walking out, so the sign must not vanish at the
    // moment of the tap.
    host->wait(0.3);
    EXPECT_EQ(childrenWithTag(Game::kTagFullSign), 1) << "still walking out";
    host->wait(0.3);
    // About 1.2 s after the tap the customer is gone; the sign, the menu's state and colour and
    // the count must all have followed.
    host->wait(0.6);
    EXPECT_EQ(find({Game::kTagFullSign}), nullptr);
    EXPECT_TRUE(dishMenu()->isEnabled());
    EXPECT_EQ(dishMenu()->getColor(), engine::Color3B::white());
    EXPECT_EQ(text(Game::kTagCustomerCount), "店铺上限 9/10人");
}

TEST_F(GameTest, TheCrowdFallsSilentOnceTheShopIsNoLongerFull) {
    launchShop(fullShopSave());
    host->frames(1);
    ASSERT_EQ(voiceCountWithPrefix("voice/gaya"), 1);
    host->tap(headOf(mobOnSeat(17)));
    host->wait(0.6);
    ASSERT_LT(data()->getCurrentCustomerNum(), 10);
    // Together with the 0.6 s above this passes the ten-second mark, at which a shop still full
    // would have sounded a second voice.
    host->wait(9.6);
    EXPECT_EQ(voiceCountWithPrefix("voice/gaya"), 1) << "the ten-second call finds the shop not full";
    EXPECT_EQ(data()->getCurrentCustomerNum(), 9);
    // The next arrival fills it again: sign and voice come back.
    host->wait(2);
    // About 12 s have passed. A beat counted from the first voice would next sound at 20 s, so the
    // second voice comes from the shop filling up again.
    EXPECT_EQ(data()->getCurrentCustomerNum(), 10);
    EXPECT_EQ(childrenWithTag(Game::kTagFullSign), 1);
    EXPECT_EQ(voiceCountWithPrefix("voice/gaya"), 2);
}

TEST_F(GameTest, AnHourInTheBackgroundFillsTheShopWithTheCustomersOfTheTimeAway) {
    launchShop(shopSave());
    host->frames(1);
    ASSERT_TRUE(occupiedSeats().empty());
    // Going to the background comes before the clock moves and the return after it, so the hour
    // counts as time away and not as an hour of frames.
    host->background();
    EXPECT_TRUE(director()->getFileUtils().isFileExist(dataDir + "data.plist")) << "going away saves";
    host->clock().advance(3600);
    host->foreground();
    host->frames(1);
    std::vector<int> seats = occupiedSeats();
    // These are the first ten seats in filling order, listed here by seat number because the
    // helper walks the seats upwards. An hour would bring far more than ten customers, so the
    // limit cuts the number off.
    std::vector<int> expected{8, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(seats, expected);
    EXPECT_EQ(data()->getCurrentCustomerNum(), 10);
    // After a single frame nobody could have walked in, so being pickable shows that they were put
    // straight on their seats.
    for (int seat : seats) EXPECT_TRUE(mobOnSeat(seat)->isPickable()) << "seated at once, seat " << seat;
}

TEST_F(GameTest, ANewShopFloorSeatsTheSavedCustomersFirstThenTheTimeAway) {
    auto save = shopSave(kMorning - 50);  // five more came while away
    // Empty entries are skipped and do not hold a seat: the three real kinds 5, 3 and 7 take seats
    // 17, 16 and 18, the first three in filling order.
    save["_charaNums"] = engine::ValueVector{engine::Value(-1), engine::Value(5), engine::Value(3), engine::Value(-1),
                                             engine::Value(7)};
    launchShop(save);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(mobOnSeat(17)->getCustomerId(), 5);
    EXPECT_EQ(mobOnSeat(16)->getCustomerId(), 3);
    EXPECT_EQ(mobOnSeat(18)->getCustomerId(), 7);
    // Of the first five seats in filling order only the two still free take the newcomers.
    EXPECT_EQ(occupiedSeats(), (std::vector<int>{15, 16, 17, 18, 19}));
    // Three saved customers plus two newcomers make five, not eight: the other three newcomers met
    // seats already taken.
    EXPECT_EQ(data()->getCurrentCustomerNum(), 5);
    int listed = 0;
    for (int id : data()->getCharaNums()) listed += id != -1;
    EXPECT_EQ(listed, 5) << "newcomers join the saved list";
}

TEST_F(GameTest, LeavingTheShopFloorSavesAndAReturnSeatsTheSameCustomers) {
    // Thirty seconds at one customer per ten seconds bring three, on seats 17, 16 and 18.
    auto save = shopSave(kMorning - 30);
    launchShop(save);
    host->frames(1);
    std::vector<int> kinds;
    for (int seat : {17, 16, 18}) kinds.push_back(mobOnSeat(seat)->getCustomerId());
    // An empty scene in between makes the shop floor leave and save; the frame lets the change
    // happen before the customers are counted.
    director()->replaceScene(engine::Scene::create().get());
    host->frames(1);
    EXPECT_EQ(data()->getCurrentCustomerNum(), 0) << "customers leave with the shop floor";
    director()->replaceScene(GameScreen::createScene<Game>(router()).get());
    host->frames(1);
    std::vector<int> again;
    for (int seat : {17, 16, 18}) again.push_back(mobOnSeat(seat)->getCustomerId());
    // Compares seat by seat, so the same kinds in another order would fail too.
    EXPECT_EQ(again, kinds);
}

TEST_F(GameTest, TheBackKeyAsksFirstAndQuitsTheSecondTime) {
    launchShop(shopSave());
    host->keyBack();
    host->frames(1);
    EXPECT_NE(find({AndroidEnd::kTag}), nullptr);
    EXPECT_FALSE(director()->isEnded());
    // The second press has to end the game at once, so no frame is run before the check.
    host->keyBack();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(GameTest, BeforeTheTutorialTheShutterIsDownAndNoCustomerOrGirlIsShown) {
    // Starts from an empty map instead of shopSave(), which would mark the tutorial as finished.
    engine::ValueMap save;
    // Two customers are saved on purpose: empty seats then show that they are held back, not that
    // there were none.
    save["_charaNums"] = engine::ValueVector{engine::Value(1), engine::Value(2)};
    writeSave(save);
    launchScene([this] {
        loadSheet();
        return GameScreen::createScene<Game>(router());
    });
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(find({Game::kTagShutter}), nullptr);
    EXPECT_NE(find({Game::kTagVeil}), nullptr);
    EXPECT_EQ(find({Game::kTagGirlIcon}), nullptr);
    EXPECT_EQ(find({Game::kTagPropButton}), nullptr);
    EXPECT_TRUE(occupiedSeats().empty());
}

TEST_F(GameTest, TheGirlIconFadesInAndLeadsToTheGirlWithAGreeting) {
    launchShop(shopSave());
    auto* icon = dynamic_cast<engine::Menu*>(find({Game::kTagGirlIcon}));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getOpacity(), 0);
    // Waits past the end of the fade-in, from fully clear at 0 to fully opaque at 255.
    host->wait(1.1);
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_EQ(icon->getChildren().front()->getPictureName(), "main/main_girl_icon_00.png");

    // The tap goes to the item, whose centre is the place of the picture; the menu is only its
    // container.
    tapNode(icon->getChildren().front().get());
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 1);
    host->frames(1);
    EXPECT_NE(dynamic_cast<Girl*>(layer()), nullptr);
}

TEST_F(GameTest, AShopFloorEnteredDuringAFeverShowsItAtOnce) {
    launchShop(shopSave());
    game()->startFever();
    host->frames(1);
    // The fever has to outlast the shop floor on which it began, so that screen is taken down
    // completely before a new one is made.
    director()->replaceScene(engine::Scene::create().get());
    host->frames(1);
    // Forgets what the first shop floor played. Without this, its fever music could pass for that
    // of the new one.
    audio().clear();
    director()->replaceScene(GameScreen::createScene<Game>(router()).get());
    host->frames(1);
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(find({Game::kTagParticle}), nullptr) << "fever particles";
    EXPECT_EQ(audio().currentMusic(), "bgm_se/fever.mp3");
    // The doors need a moment to slide apart; they end equally far to either side, at -110 and
    // 110.
    host->wait(0.3);
    EXPECT_FLOAT_EQ(find({Game::kTagDoorLeft})->getPositionX(), -110) << "doors open";
    EXPECT_FLOAT_EQ(find({Game::kTagDoorRight})->getPositionX(), 110);
    EXPECT_EQ(find({Game::kTagSky})->getPictureName(), "main_bg/main_bg_niji.png");
}
