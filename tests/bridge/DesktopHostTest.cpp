// The desktop host: no JVM attached, the desktop stand-in installed as the bridge, the
// relay's videos played as an in-game stand-in.
#include <gtest/gtest.h>

#include <ostream>

#include "BridgeFixture.h"
#include "DesktopHost.h"
#include "NativeCodeLauncher.h"
#include "RewardVideoOverlay.h"
#include "engine/Scene.h"

namespace {

class DesktopRelay : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        ASSERT_FALSE(JniHost::getInstance()->isAttached());
        HostBridge::install(DesktopHost::getInstance());
        Kivmanager::getInstance()->initJni();
        listenForRewards();
    }
    // Looked up by name each time because the overlay leaves the scene when it ends or is closed;
    // null means no video is playing. Don't keep the pointer across frames that may end it.
    RewardVideoOverlay* video() const {
        return dynamic_cast<RewardVideoOverlay*>(scene->getChildByName(DesktopHost::kOverlayName));
    }
    // Frames of the running video, 60 a second.
    void watch(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    void tap(engine::Vec2 p) {
        director->getEventDispatcher().touchBegan(0, p);
        // A frame between press and release lets the game see them as separate steps.
        frame();
        director->getEventDispatcher().touchEnded(0, p);
        frame();
    }
    static engine::Vec2 centre(const engine::Rect& r) { return {r.getMidX(), r.getMidY()}; }
};

struct VideoCase {
    const char* command;
    int adok, bdok;
    // Lets a failing case be reported by its command.
    friend std::ostream& operator<<(std::ostream& o, const VideoCase& c) { return o << c.command; }
};

class DesktopVideos : public DesktopRelay, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(DesktopVideos, WatchedToTheEndAnswerLikeTheRelay) {
    Kivmanager::getInstance()->KivManagerCallJni(GetParam().command);
    ASSERT_NE(video(), nullptr);
    EXPECT_EQ(video()->getLength(), DesktopHost::kVideoSeconds);

    EXPECT_EQ(video()->getSecondsLeft(), 5);
    // Stops half a second before the end. The counter then reads 1, not 0, so it rounds up and
    // shows 0 at no point while time remains.
    watch(DesktopHost::kVideoSeconds - 0.5);
    ASSERT_NE(video(), nullptr);
    EXPECT_EQ(video()->getSecondsLeft(), 1);
    EXPECT_EQ(rewards.adok + rewards.bdok, 0) << "no reward before the end";

    // 0.5 * 60 + 0.5 is cut to 30 frames, just enough to finish the video.
    watch(0.5);
    EXPECT_EQ(video(), nullptr);
    frame();  // the answer arrives through the main thread's queue
    EXPECT_EQ(rewards.adok, GetParam().adok);
    EXPECT_EQ(rewards.bdok, GetParam().bdok);
    // Another second of frames would bring out a second answer to the same video.
    frames(60);
    EXPECT_EQ(rewards.adok + rewards.bdok, 1) << "one answer per video";
}

INSTANTIATE_TEST_SUITE_P(Commands, DesktopVideos,
                         ::testing::Values(VideoCase{"coinmovie", 1, 0}, VideoCase{"girlmovie", 0, 1}));

TEST_F(DesktopRelay, ClosedEarlyGivesNothing) {
    Kivmanager::getInstance()->KivManagerCallJni("coinmovie");
    watch(2);
    ASSERT_NE(video(), nullptr);
    tap(centre(video()->getCloseBox()));
    EXPECT_EQ(video(), nullptr);
    // A full length more, so that a reward not cancelled by closing would have arrived by now.
    watch(DesktopHost::kVideoSeconds);
    EXPECT_EQ(rewards.adok, 0);
}

TEST_F(DesktopRelay, TheVideoSwallowsTouchesMeantForTheScreenBelow) {
    auto below = engine::Layer::create();
    scene->addChild(below, 1);
    int touches = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touches;
        return true;
    };
    // Tied to a layer in the scene beneath the video, so the overlay gets the touch first and
    // decides whether it goes further.
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(), below.get());

    Kivmanager::getInstance()->KivManagerCallJni("coinmovie");
    tap({320, 300});
    EXPECT_EQ(touches, 0);
    EXPECT_NE(video(), nullptr) << "only the close box closes it";

    // Once the video is gone the same tap gets through, which proves the listener worked all along
    // and that the earlier zero was the overlay's doing.
    watch(DesktopHost::kVideoSeconds);
    tap({320, 300});
    EXPECT_EQ(touches, 1);
}

TEST_F(DesktopRelay, ASecondRequestWhileOneIsPlayingIsDropped) {
    Kivmanager::getInstance()->KivManagerCallJni("coinmovie");
    watch(1);
    Kivmanager::getInstance()->KivManagerCallJni("coinmovie");
    // Ends one second after the first video would, when a second one begun at its own request
    // would be finishing too. The two extra frames deliver queued answers, so playing both would
    // count 2.
    watch(DesktopHost::kVideoSeconds);
    frames(2);
    EXPECT_EQ(rewards.adok, 1);
}

TEST_F(DesktopRelay, AVideoAnsweredAfterTheRelayWasUnregisteredIsIgnored) {
    Kivmanager::getInstance()->KivManagerCallJni("coinmovie");
    // Unregisters the glue while the video runs. The overlay still plays to its end, but its
    // answer then finds no relay and raises no event.
    initKivmanager(nullptr);
    watch(DesktopHost::kVideoSeconds + 1);
    EXPECT_EQ(rewards.adok, 0);
}

TEST_F(DesktopRelay, OtherCommandsAreOnlyLogged) {
    Kivmanager::getInstance()->KivManagerCallJni("start");
    EXPECT_EQ(video(), nullptr);
}

TEST_F(DesktopRelay, AdsAreLogLinesAndNothingIsInstalled) {
    playerPastTutorial();
    // Counted after the tutorial steps, so their log lines are left out. Each of the four calls
    // must add at least one; more are allowed.
    const size_t before = logLines.size();
    NativeCodeLauncher::showAdmobInterstitial();
    NativeCodeLauncher::showGameIcon();
    NativeCodeLauncher::hideSubHeaderAd();
    NativeCodeLauncher::sendView("Girl");
    EXPECT_GE(logLines.size(), before + 4);
    EXPECT_FALSE(NativeCodeLauncher::isInstalled("jp.example.present"));
    EXPECT_TRUE(logged("jp.example.present is not installed"));
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "nothing is drawn for them";
}

}  // namespace
