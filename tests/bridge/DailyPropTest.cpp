// The shop floor's daily prop and the coupon rewards that reach the shop floor, on the
// headless host: with the relay's stand-in in the JVM, and on the desktop host.
#include <gtest/gtest.h>

#include <filesystem>

#include "DesktopHost.h"
#include "Game.h"
#include "JavaVm.h"
#include "JniHost.h"
#include "Kivmanager.h"
#include "RewardVideoOverlay.h"
#include "SceneFixture.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/UserDefault.h"

namespace {

constexpr const char* kRelay = "jp/co/tamio/pelkor/VantoMainActivity";
// Dates are stored as year * 10000 + month * 100 + day: 2026 * 10000 + 1 * 100 + 5. A later day is
// thus always a larger number, across month and year ends too.
constexpr int kMorningDate = 20260105;  // SceneFixture::kMorning, local

class DailyProp : public SceneFixture {
protected:
    // A player past the tutorial with `coupons`, on the shop floor, the relay started.
    void launchShopFloor(int coupons = 0) {
        // The save is written before the launch so that the game starts from it. The relay is
        // started inside the scene factory, ahead of the shop floor's creation.
        auto save = finishedTutorialSave();
        save["_couponNum"] = coupons;
        writeSave(save);
        launchScene([this] {
            Kivmanager::getInstance()->initJni();
            return GameScreen::createScene<Game>(router());
        });
        host->frames(2);
    }
    void withRelayStandIn() {
        ASSERT_NE(javavm::vm(), nullptr);
        JniHost::getInstance()->attach(javavm::vm());
        HostBridge::install(JniHost::getInstance());
        javavm::callString(kRelay, "takeCommands");
    }
    // Stored settings left by an earlier run of the app.
    void storeBeforeLaunch(int daily, bool pressed) {
        // A separate settings object writes the file the game will read, so this must come before
        // launchShopFloor(); the flush puts the values on disk in time.
        engine::UserDefault settings(dataDir + "UserDefault.plist");
        settings.setIntegerForKey("daily", daily);
        settings.setBoolForKey("anniu", pressed);
        ASSERT_TRUE(settings.flush());
    }
    // Builds a new shop floor, since one already open does not look at the date again.
    void reenterShopFloor() {
        director()->replaceScene(GameScreen::createScene<Game>(router()).get());
        host->frames(2);
    }

    engine::Button* prop() const { return dynamic_cast<engine::Button*>(find({Game::kTagPropButton})); }
    // Checks the enabled state and the picture together. A missing button is neither available nor
    // used up, so tests ask for the state they expect instead of negating the other.
    bool propAvailable() const {
        auto* b = prop();
        return b && b->isEnabled() && b->getPictureName() == "common/daily_prop_0.png";
    }
    bool propUsedUp() const {
        auto* b = prop();
        return b && !b->isEnabled() && b->getPictureName() == "common/daily_prop_1.png";
    }
    void pressProp() {
        ASSERT_NE(prop(), nullptr);
        host->tap(centreOf(prop()));
    }
    engine::Label* couponCount() const { return dynamic_cast<engine::Label*>(find({Game::kTagCouponCount})); }
    // Reads the file itself, not the data manager, to prove that a save took place. A missing
    // file, a root that is no map or a missing key gives -1, which cannot be confused with zero
    // coupons.
    int savedCoupons() const {
        auto root = director()->getFileUtils().getValueFromFile(dataDir + "data.plist");
        if (!root || root->getType() != engine::Value::Type::Map) return -1;
        auto& m = root->asValueMap();
        auto it = m.find("_couponNum");
        return it == m.end() ? -1 : it->second.asInt();
    }
    engine::UserDefault& stored() const { return director()->getUserDefault(); }
};

TEST_F(DailyProp, IsAvailableOnAFirstStartAfterTheTutorial) {
    launchShopFloor();
    ASSERT_NE(prop(), nullptr);
    EXPECT_TRUE(propAvailable());
    EXPECT_EQ(prop()->getLocalZOrder(), Game::kTagPropButton);
    EXPECT_EQ(prop()->getPosition(), engine::Vec2(80, 1136 - 75));
}

TEST_F(DailyProp, APressAsksForTheVideoAndUsesUpTheDay) {
    withRelayStandIn();
    launchShopFloor();
    // Taking "start" here leaves the list empty, so the next take holds only what the press sent.
    EXPECT_EQ(javavm::callString(kRelay, "takeCommands"), "start");

    pressProp();

    EXPECT_EQ(javavm::callString(kRelay, "takeCommands"), "coinmovie");
    EXPECT_TRUE(propUsedUp());
    EXPECT_EQ(stored().getIntegerForKey("daily"), kMorningDate);
    EXPECT_TRUE(stored().getBoolForKey("anniu"));
    // The settings, the data manager and the relay glue each hold the stamp; all three must agree.
    EXPECT_EQ(data()->getDailyStamp(), kMorningDate);
    EXPECT_EQ(Kivmanager::getInstance()->getDailyStamp(), kMorningDate);
    host->wait(1);
    EXPECT_EQ(data()->getCouponNum(), 0) << "a video never watched gives nothing";

    pressProp();
    EXPECT_EQ(javavm::callString(kRelay, "takeCommands"), "") << "a used-up prop sends nothing";
}

TEST_F(DailyProp, IsUsedUpForTheRestOfTheDayAndBackOnTheNext) {
    launchShopFloor();
    pressProp();
    // Lets the video run out, so that it is over before the shop floor is replaced.
    host->wait(DesktopHost::kVideoSeconds + 1);

    reenterShopFloor();
    EXPECT_TRUE(propUsedUp()) << "same day";

    // 14 hours are 50400 seconds, enough to cross local midnight from the morning start but well
    // short of a full day: the date decides, not 24 hours elapsed.
    host->clock().setNow(SceneFixture::kMorning + 14 * 3600);  // past midnight, local
    host->frames(2);
    EXPECT_TRUE(propUsedUp()) << "an open shop floor keeps its button";
    reenterShopFloor();
    EXPECT_TRUE(propAvailable()) << "next day";
}

struct StoredCase {
    int daily;
    bool pressed;
    bool available;
    friend std::ostream& operator<<(std::ostream& o, const StoredCase& c) {
        return o << "daily " << c.daily << (c.pressed ? " pressed" : " not pressed");
    }
};

class DailyPropAtLaunch : public DailyProp, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(DailyPropAtLaunch, FollowsTheStoredPress) {
    storeBeforeLaunch(GetParam().daily, GetParam().pressed);
    launchShopFloor();
    EXPECT_EQ(propAvailable(), GetParam().available);
    EXPECT_EQ(propUsedUp(), !GetParam().available);
}

// The prop is used up only when a press is stored and its stamp is today or later. 20260105
// pressed is used up; 20260104 and 20251231 are past, so it is available; 20260105 without a press
// is available; 20260106 pressed still counts as used up.
INSTANTIATE_TEST_SUITE_P(Stored, DailyPropAtLaunch,
                         ::testing::Values(StoredCase{kMorningDate, true, false},
                                           StoredCase{kMorningDate - 1, true, true},
                                           StoredCase{20251231, true, true},
                                           StoredCase{kMorningDate, false, true},  // stamp without a press
                                           StoredCase{kMorningDate + 1, true, false}));  // clock set back

TEST_F(DailyProp, APressStampedAfterTodayCountsAsTodays) {
    // Pressed while the clock ran ahead (to 2200), then the clock was set back.
    storeBeforeLaunch(22000101, true);
    launchShopFloor();
    EXPECT_TRUE(propUsedUp()) << "used up today";
    // 22000101 is larger than 20260105, so the press counts and the stamp is pulled back to today.
    // A day later 20260105 is smaller than 20260106 and the prop returns; with the old stamp it
    // would have stayed used up.
    EXPECT_EQ(stored().getIntegerForKey("daily"), kMorningDate);

    host->clock().setNow(SceneFixture::kMorning + 86400);
    reenterShopFloor();
    EXPECT_TRUE(propAvailable()) << "back the next day, not in 2200";
}

TEST_F(DailyProp, WatchingTheDesktopVideoToItsEndAddsACoupon) {
    launchShopFloor();
    pressProp();
    ASSERT_NE(scene()->getChildByName(DesktopHost::kOverlayName), nullptr);
    // The extra tenth of a second leaves frames for the reward to arrive after the video's last
    // one.
    host->wait(DesktopHost::kVideoSeconds + 0.1);

    EXPECT_EQ(data()->getCouponNum(), 1);
    EXPECT_EQ(savedCoupons(), 1);
    ASSERT_NE(couponCount(), nullptr);
    EXPECT_EQ(couponCount()->getString(), "1");
}

TEST_F(DailyProp, ClosingTheDesktopVideoEarlyGivesNothing) {
    launchShopFloor();
    pressProp();
    auto* video = dynamic_cast<RewardVideoOverlay*>(scene()->getChildByName(DesktopHost::kOverlayName));
    ASSERT_NE(video, nullptr);
    host->wait(1);
    engine::Rect box = video->getCloseBox();
    host->tap({box.getMidX(), box.getMidY()});
    // With the second already watched, this goes past the moment the video would have ended, so a
    // reward that was merely late would show. The prop stays used up because the press spends the
    // day, not the watching.
    host->wait(DesktopHost::kVideoSeconds);
    EXPECT_EQ(data()->getCouponNum(), 0);
    EXPECT_TRUE(propUsedUp());
}

class RelayRewards : public DailyProp {
protected:
    void SetUp() override {
        DailyProp::SetUp();
        withRelayStandIn();
    }
    void relayAnswers(int code) {
        // Goes through Java and back into the native KivCallC, which queues its work for the main
        // thread; the frame afterwards runs that queue.
        javavm::callVoid(kRelay, "KivCallC", code);
        host->frames(1);
    }
};

TEST_F(RelayRewards, Code1OnTheShopFloorAddsACouponSavesAndRedrawsTheBadge) {
    launchShopFloor(2);
    relayAnswers(1);
    EXPECT_EQ(data()->getCouponNum(), 3);
    EXPECT_EQ(savedCoupons(), 3);
    ASSERT_NE(couponCount(), nullptr);
    EXPECT_EQ(couponCount()->getString(), "3");
    EXPECT_TRUE(find({Game::kTagCouponBadge})->isVisible());
}

TEST_F(RelayRewards, Code2OnTheShopFloorChangesNothing) {
    launchShopFloor(2);
    // Removed after the launch, so the file can exist at the end only if the answer caused a save.
    std::filesystem::remove(dataDir + "data.plist");
    relayAnswers(2);
    EXPECT_EQ(data()->getCouponNum(), 2);
    EXPECT_EQ(couponCount()->getString(), "2");
    EXPECT_FALSE(std::filesystem::exists(dataDir + "data.plist")) << "nothing to save";
}

TEST_F(RelayRewards, Code1WhileAnotherScreenIsShownChangesNothing) {
    launchShopFloor(2);
    director()->replaceScene(engine::Scene::create().get());
    // Gives the empty scene time to take over before the relay answers. The save file is kept
    // here, so 2 is the value written before launch.
    host->frames(2);
    relayAnswers(1);
    EXPECT_EQ(data()->getCouponNum(), 2);
    EXPECT_EQ(savedCoupons(), 2);
}

TEST_F(RelayRewards, NineCouponsStayNineButTheGameStillSavesAndRedraws) {
    launchShopFloor(9);
    // Nine stays nine, so the value alone proves nothing. Without a new save savedCoupons() would
    // give -1, and without a redraw the label would still read "stale".
    std::filesystem::remove(dataDir + "data.plist");
    couponCount()->setString("stale");
    relayAnswers(1);
    EXPECT_EQ(data()->getCouponNum(), 9);
    EXPECT_EQ(savedCoupons(), 9) << "saved again";
    EXPECT_EQ(couponCount()->getString(), "9") << "redrawn";
}

}  // namespace
