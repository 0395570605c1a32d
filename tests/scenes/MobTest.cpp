// Customers on the shop floor: arrivals, doors, seats, serving by touch, walking out.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "GameTestFixture.h"
#include "engine/ProgressTimer.h"

namespace {

// Fill order, not numeric order: entry i is the seat the (i+1)th customer takes, as an index into
// Game::POS. Seat 17 comes first, which is why the tests that need just one customer look for it
// there.
const std::vector<int> kSmallShopSeats{17, 16, 18, 15, 19, 13, 12, 14, 11, 8};

}  // namespace

class MobTest : public GameSceneTest {};

// Steps one frame at a time and compares the occupied seats with those already seen, so each
// arrival is caught on the frame it appears. Nobody is served during the run, so a seat once taken
// stays taken and can be recorded once.
TEST_F(MobTest, ArrivalsAreSpacedOpenTheDoorsFillTheSeatsInOrderAndSave) {
    launchShop(shopSave());
    ASSERT_NE(game(), nullptr);
    ASSERT_TRUE(occupiedSeats().empty());

    struct Arrival {
        int64_t at;
        int seat;
    };
    std::vector<Arrival> arrivals;
    // Runs parallel to arrivals: entry i is the spawn time found in the save right after arrival
    // i.
    std::vector<int64_t> savedSpawnTimes;
    auto* leftDoor = find({Game::kTagDoorLeft});
    auto* rightDoor = find({Game::kTagDoorRight});
    ASSERT_NE(leftDoor, nullptr);
    ASSERT_NE(rightDoor, nullptr);
    float widestOpen = 0;
    std::set<int> before;
    // 7800 frames are 130 s of virtual time. Ten arrivals at least 11 s apart need 110 s or more,
    // which leaves up to 20 s for the last customer to sit down and the doors to close.
    const int totalFrames = 60 * 130;
    for (int f = 0; f < totalFrames; ++f) {
        host->frames(1);
        // The left door opens towards negative x, so the smallest x is the widest opening.
        widestOpen = std::min(widestOpen, leftDoor->getPositionX());
        for (int seat : occupiedSeats()) {
            if (before.count(seat)) continue;
            before.insert(seat);
            arrivals.push_back({host->clock().now(), seat});
            // The arrival saved the shop: the save holds this arrival's time.
            savedSpawnTimes.push_back(savedFile()["_lastSpawnTime"].asInt64());
            EXPECT_EQ(find({Game::POS[seat].tag})->getLocalZOrder(), Game::kTagWalkingZ) << "behind the doors at first";
        }
    }

    ASSERT_EQ(arrivals.size(), kSmallShopSeats.size()) << "a small shop seats ten";
    for (size_t i = 0; i < arrivals.size(); ++i) {
        EXPECT_EQ(arrivals[i].seat, kSmallShopSeats[i]) << "arrival " << i;
        if (i > 0) {
            EXPECT_GE(arrivals[i].at - arrivals[i - 1].at, 11) << "arrival " << i;
        }
        EXPECT_EQ(savedSpawnTimes[i], arrivals[i].at) << "arrival " << i;
    }
    // shopSave() puts the last spawn at kMorning, so the first arrival has to keep the same 11 s
    // distance from the launch.
    EXPECT_GE(arrivals.front().at - kMorning, 11);
    EXPECT_FLOAT_EQ(widestOpen, -110) << "the doors opened";
    EXPECT_FLOAT_EQ(leftDoor->getPositionX(), 0) << "and closed again";
    EXPECT_FLOAT_EQ(rightDoor->getPositionX(), 0);
    EXPECT_EQ(data()->getCurrentCustomerNum(), 10);
    for (int seat : kSmallShopSeats) {
        Mob* mob = mobOnSeat(seat);
        ASSERT_NE(mob, nullptr);
        EXPECT_EQ(mob->getLocalZOrder(), Game::POS[seat].tag) << "seated in its row";
        EXPECT_TRUE(mob->isPickable());
        EXPECT_FLOAT_EQ(mob->getScaleX(), Game::POS[seat].scale);
    }
}

TEST_F(MobTest, DoorsMoveWithEveryArrivalAndStayShutBetween) {
    launchShop(shopSave());
    auto* leftDoor = find({Game::kTagDoorLeft});
    auto* rightDoor = find({Game::kTagDoorRight});
    // 10.9 s stops just short of the 11 s spacing; the next wait ends at 11.25 s, after the 0.2 s
    // slide but before the doors close again. The last wait ends at 11.75 s, well ahead of a
    // second arrival.
    host->wait(10.9);
    EXPECT_FLOAT_EQ(leftDoor->getPositionX(), 0);
    EXPECT_TRUE(occupiedSeats().empty());
    host->wait(0.1 + 0.25);
    EXPECT_FLOAT_EQ(leftDoor->getPositionX(), -110);
    EXPECT_FLOAT_EQ(rightDoor->getPositionX(), 110);
    EXPECT_FLOAT_EQ(leftDoor->getPositionY(), 1136);
    host->wait(0.5);
    EXPECT_FLOAT_EQ(leftDoor->getPositionX(), 0);
    EXPECT_FLOAT_EQ(rightDoor->getPositionX(), 0);
}

TEST_F(MobTest, ALargeShopUsesAllTwentySeats) {
    auto save = shopSave(0);  // long away: the shop fills at once
    // Levels by area index: areas 0 and 4 stand at 1, the other eight at 0.
    save["_areaNums"] = engine::ValueVector{engine::Value(1), engine::Value(0), engine::Value(0), engine::Value(0),
                                            engine::Value(1), engine::Value(0), engine::Value(0), engine::Value(0),
                                            engine::Value(0), engine::Value(0)};
    launchShop(save);
    host->frames(1);
    EXPECT_EQ(occupiedSeats().size(), 20u);
    EXPECT_EQ(data()->getCurrentCustomerNum(), 20);
}

// Each test calls launchWithThree() first: it seats the customers without a walk to wait for and
// fills unitPrice, against which the earnings are checked.
class MobServingTest : public MobTest {
protected:
    // Three seated customers (seats 17, 16, 18), each paying the unit price of dish 0 at level 3.
    void launchWithThree() {
        auto save = shopSave();
        save["_areaNums"] = engine::ValueVector{engine::Value(3)};
        // Customers 0, 1 and 2 take the first three seats of the fill order, 17, 16 and 18.
        // occupiedSeats() scans upwards, so the check below reads 16, 17, 18.
        save["_charaNums"] = engine::ValueVector{engine::Value(0), engine::Value(1), engine::Value(2)};
        launchShop(save);
        host->frames(1);
        ASSERT_EQ(occupiedSeats(), (std::vector<int>{16, 17, 18}));
        // Read only after the launch, because the price depends on the area levels in the save
        // just loaded.
        unitPrice = data()->getTotalUnitPrice();
        ASSERT_GT(unitPrice, 0);
    }
    Money unitPrice;
};

TEST_F(MobServingTest, ASwipeAcrossTheHeadsServesEachCustomerOnce) {
    launchWithThree();
    const Money before = data()->getCoinNum();
    EXPECT_EQ(text(Game::kTagGoalLabel), "000/50人");
    // RefPtr keeps the three nodes alive even after the floor drops them, so they can still be
    // read while they walk out.
    engine::RefPtr<Mob> left = mobOnSeat(16), middle = mobOnSeat(17), rightMob = mobOnSeat(18);
    // One height serves for the whole swipe, so the head bands of all three seats have to cross
    // this line.
    const float y = headOf(middle.get()).y;
    const float leftStartX = left->getPositionX();
    const float rightStartX = rightMob->getPositionX();

    host->swipe({40, y}, {620, y}, 0.1);
    EXPECT_FALSE(left->isPickable());
    EXPECT_FALSE(middle->isPickable());
    EXPECT_FALSE(rightMob->isPickable());
    EXPECT_EQ(data()->getCoinNum(), before + unitPrice * 3);
    EXPECT_EQ(text(Game::kTagMoney), data()->getFormatCoinNum() + "日元");
    EXPECT_EQ(text(Game::kTagGoalLabel), "003/50人");
    auto* progress = dynamic_cast<engine::ProgressTimer*>(find({Game::kTagGoalProgress}));
    ASSERT_NE(progress, nullptr);
    // 3 of the 50 customers in the goal are 6 percent.
    EXPECT_FLOAT_EQ(progress->getPercentage(), 6);
    EXPECT_EQ(effectCount("bgm_se/coin.mp3"), 3);
    EXPECT_EQ(childrenWithTag(Game::kTagCoin), 3) << "a coin rises from each";
    EXPECT_EQ(data()->getTotalCustomerNum(), 3);

    // Swiping back over them while they leave serves nobody again.
    host->swipe({620, y}, {40, y}, 0.1);
    EXPECT_EQ(data()->getCoinNum(), before + unitPrice * 3);
    EXPECT_EQ(effectCount("bgm_se/coin.mp3"), 3);

    // Left of the middle walks out to the left, the others to the right; then they are gone.
    EXPECT_LT(left->getPositionX(), leftStartX - 20);
    EXPECT_GT(rightMob->getPositionX(), rightStartX + 20);
    EXPECT_GT(middle->getPositionX(), 345);
    host->wait(1);
    EXPECT_TRUE(occupiedSeats().empty());
    EXPECT_EQ(childrenWithTag(Game::kTagCoin), 0);
    EXPECT_EQ(data()->getCurrentCustomerNum(), 0);
    // The list keeps 20 slots, and -1 marks an empty one.
    EXPECT_EQ(data()->getCharaNums(), std::vector<int>(20, -1)) << "served customers leave the saved list";
}

TEST_F(MobServingTest, AServedCustomerKeepsItsSeatUntilItHasWalkedOut) {
    launchWithThree();
    host->tap(headOf(mobOnSeat(17)));
    // Serving and leaving are separate steps: 0.3 s after the tap the customer still holds its
    // seat and is counted, and by 0.6 s both have been given up.
    host->wait(0.3);
    EXPECT_NE(mobOnSeat(17), nullptr);
    EXPECT_EQ(data()->getCurrentCustomerNum(), 3);
    host->wait(0.3);
    EXPECT_EQ(mobOnSeat(17), nullptr);
    EXPECT_EQ(data()->getCurrentCustomerNum(), 2);
}

TEST_F(MobServingTest, TouchesOutsideTheHeadBandServeNobody) {
    launchWithThree();
    const Money before = data()->getCoinNum();
    Mob* mob = mobOnSeat(17);
    // Points on the picture but off the band: its feet, its chest, the top of its picture.
    const std::vector<std::pair<const char*, std::function<engine::Vec2()>>> misses{
        {"feet", [&] { return engine::Vec2(mob->getPositionX(), mob->getPositionY() + 10); }},
        {"chest", [&] { auto b = mob->getBoundingBox(); return engine::Vec2(b.getMidX(), b.getMinY() - 8); }},
        {"crown", [&] { auto b = mob->getBoundingBox(); return engine::Vec2(b.getMidX(), b.getMaxY() + 8); }},
    };
    for (const auto& [where, point] : misses) {
        host->tap(point());
        EXPECT_TRUE(mob->isPickable()) << where;
    }
    EXPECT_EQ(data()->getCoinNum(), before);
    EXPECT_EQ(effectCount("bgm_se/coin.mp3"), 0);
    // The same customer is then served by a tap inside the band, which shows that the earlier taps
    // failed for their place and not because it could not be served yet.
    host->tap(headOf(mob));
    EXPECT_FALSE(mob->isPickable()) << "the head band serves";
}

TEST_F(MobTest, AWalkingCustomerCannotBeServed) {
    launchShop(shopSave());
    // Stops on the frame the customer appears; 12 s is enough for an arrival due after 11 s.
    for (int f = 0; f < 60 * 12 && !mobOnSeat(17); ++f) host->frames(1);
    Mob* mob = mobOnSeat(17);
    ASSERT_NE(mob, nullptr);
    const Money before = data()->getCoinNum();
    // Where its head will be once seated, tapped while it is still on its way.
    const Game::MobPos& seat = Game::POS[17];
    const engine::Size size = mob->getContentSize();
    // The content size is unscaled, so the offset is multiplied by the seat's scale. A picture 300
    // high at scale 1 has its head at 300 * 5 / 6 - 20 = 230 above the seat.
    const engine::Vec2 seatedHead(seat.x, seat.y + (size.height * 5 / 6 - 20) * seat.scale);
    for (int i = 0; i < 8; ++i) {
        host->tap(seatedHead);
        host->tap(headOf(mob));
    }
    EXPECT_FALSE(mob->isPickable());
    EXPECT_EQ(data()->getCoinNum(), before);
    // The longest way to being servable is 0.5 s behind the doors, 1 s of walking and 0.9 s
    // seated, 2.4 s in all.
    host->wait(2.5);
    ASSERT_TRUE(mob->isPickable());
    host->tap(headOf(mob));
    EXPECT_EQ(data()->getCoinNum(), before + data()->getTotalUnitPrice());
    EXPECT_EQ(effectCount("bgm_se/coin.mp3"), 1);
}

TEST_F(MobTest, SeatedCustomersSwayAboutTheirSeat) {
    // With the last spawn 10 s before the launch, seat 17 is taken within the first frame and the
    // customer already sits, so the extremes below measure the sway and not a walk.
    launchShop(shopSave(kMorning - 10));
    host->frames(1);
    Mob* mob = mobOnSeat(17);
    ASSERT_NE(mob, nullptr);
    float lowest = 1e9f, highest = -1e9f, leftmost = 1e9f, rightmost = -1e9f;
    for (int f = 0; f < 240; ++f) {
        host->frames(1);
        leftmost = std::min(leftmost, mob->getPositionX());
        rightmost = std::max(rightmost, mob->getPositionX());
        lowest = std::min(lowest, mob->getPositionY());
        highest = std::max(highest, mob->getPositionY());
    }
    // The sway is one-sided: x runs from the seat to 10 units right of it, and y dips below 438
    // but does not rise above it.
    EXPECT_NEAR(leftmost, Game::POS[17].x, 0.5);
    EXPECT_NEAR(rightmost, Game::POS[17].x + 10, 0.5);
    EXPECT_LT(lowest, 438 - 2) << "the sway dips";
    EXPECT_NEAR(highest, 438, 0.5);
}

TEST_F(MobTest, DuringAFeverCustomersRushInWithoutMovingTheDoorsOrSaving) {
    launchShop(shopSave());
    // 5 s is less than the 11 s spacing, so every customer seen afterwards comes from the fever.
    host->wait(5);
    data()->startFeverTime(nullptr);
    auto* leftDoor = find({Game::kTagDoorLeft});
    float doorMoved = 0;
    // Ten seats at one customer a frame need ten frames; two are spare.
    for (int f = 0; f < 12; ++f) {
        host->frames(1);
        doorMoved = std::max(doorMoved, std::abs(leftDoor->getPositionX()));
    }
    EXPECT_EQ(occupiedSeats().size(), 10u) << "a customer on every frame until full";
    EXPECT_EQ(doorMoved, 0) << "the doors are left as the fever set them";
    // A fever walk takes at most 3 + 6 + 54 = 63 frames, or 1.05 s.
    host->wait(1.1);
    for (int seat : occupiedSeats()) EXPECT_TRUE(mobOnSeat(seat)->isPickable()) << "a quick walk, seat " << seat;
    EXPECT_EQ(savedFile()["_lastSpawnTime"].asInt64(), kMorning) << "fever arrivals are not saved one by one";
}

// The walk takes its fixed time, neither less nor more: half of it behind the doors, then the
// whole of it to the seat, then up to 0.9 s before the customer can be served. Counted in
// frames of 1/60 s from the frame the customer appears.
TEST_F(MobTest, TheWalkTakesItsTimeInAndOutOfAFever) {
    struct Case {
        bool fever;
        int walkFrames;  // d at 60 frames a second
    };
    for (const Case c : {Case{false, 60}, Case{true, 6}}) {
        SCOPED_TRACE(c.fever ? "fever" : "no fever");
        // The framework runs SetUp and TearDown once around the whole body, so the loop ends the
        // current engine and starts a new one for each case. The last one is left for the
        // framework to tear down.
        TearDown();
        SetUp();
        launchShop(shopSave());
        if (c.fever) {
            host->wait(5);
            data()->startFeverTime(nullptr);
        }
        for (int f = 0; f < 60 * 12 && !mobOnSeat(17); ++f) host->frames(1);
        Mob* mob = mobOnSeat(17);
        ASSERT_NE(mob, nullptr);
        // Frame numbers counted from the customer's appearance; -1 means not seen yet.
        int behindDoors = -1, atSeat = -1, servable = -1;
        engine::Vec2 last = mob->getPosition();
        for (int f = 1; f <= 4 * 60 && servable < 0; ++f) {
            host->frames(1);
            if (behindDoors < 0 && mob->getLocalZOrder() != Game::kTagWalkingZ) behindDoors = f;
            const engine::Vec2 now = mob->getPosition();
            // The seat counts as reached on the first frame without movement after leaving the
            // doors, and any later movement cancels it. Standing still shows one frame late, hence
            // the + 1 in the expected value: 30 + 60 + 1 = 91 normally, 3 + 6 + 1 = 10 in a fever.
            if (atSeat < 0 && behindDoors >= 0 && now == last) atSeat = f;
            if (!(now == last)) atSeat = -1;
            last = now;
            if (mob->isPickable()) servable = f;
        }
        const int half = c.walkFrames / 2;
        EXPECT_NEAR(behindDoors, half, 1) << "behind the doors for half the walk";
        EXPECT_NEAR(atSeat, half + c.walkFrames + 1, 2) << "then the walk to the seat";
        EXPECT_GE(servable, half + c.walkFrames);
        // 54 frames are 0.9 s, with one frame of tolerance. The window is 90 to 145 frames
        // normally and 9 to 64 in a fever.
        EXPECT_LE(servable, half + c.walkFrames + 54 + 1) << "at most 0.9 s seated before it can be served";
    }
}

// The doors slide open in 0.2 s: half way after 0.1 s.
TEST_F(MobTest, TheDoorsTakeTheirTimeToOpen) {
    launchShop(shopSave());
    auto* leftDoor = find({Game::kTagDoorLeft});
    // The loop ends with one frame of the slide already done. Five more make 6 of its 12 frames,
    // about -55, and another six complete it at -110.
    for (int f = 0; f < 60 * 12 && leftDoor->getPositionX() == 0; ++f) host->frames(1);
    ASSERT_LT(leftDoor->getPositionX(), 0) << "a customer came and the doors began to open";
    host->frames(5);
    EXPECT_NEAR(leftDoor->getPositionX(), -110 * 6 / 12.0, 12);
    host->frames(6);
    EXPECT_FLOAT_EQ(leftDoor->getPositionX(), -110);
}

TEST_F(MobTest, DoorsOpenedForGoodStayOpenAndAnArrivalsCloseAgain) {
    for (const bool stayOpen : {true, false}) {
        SCOPED_TRACE(stayOpen ? "for good" : "one arrival's");
        TearDown();
        SetUp();
        launchShop(shopSave());
        // Called directly, with no customer involved: the checks end 1.3 s after the launch, long
        // before the first arrival could move the doors.
        game()->openDoor(stayOpen);
        host->wait(0.3);
        EXPECT_FLOAT_EQ(find({Game::kTagDoorLeft})->getPositionX(), -110);
        host->wait(1);
        EXPECT_FLOAT_EQ(find({Game::kTagDoorLeft})->getPositionX(), stayOpen ? -110 : 0);
    }
}
