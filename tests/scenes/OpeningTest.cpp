// The opening story of the first start: which pages wait for a tap, which leave by
// themselves, the closing scroll, the tap hint and the skip button.
#include <gmock/gmock.h>
#include <cstdio>

#include "Game.h"
#include "Opening.h"
#include "SceneFixture.h"

namespace {
using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;

constexpr engine::Vec2 kScreenCentre{320, 568};

class OpeningTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        captureLog();
        launchScene([this] { return GameScreen::createScene<Opening>(router()); });
    }

    Opening* opening() const { return dynamic_cast<Opening*>(layer()); }
    bool onShopFloor() const { return dynamic_cast<Game*>(layer()) != nullptr; }
    static std::string pageName(unsigned page) {
        char name[32];
        std::snprintf(name, sizeof name, "opening/op_%02u.png", page);
        return name;
    }
    std::string shownPage() const {
        auto* page = find({Opening::kTagPage});
        return page ? page->getPictureName() : "(no page)";
    }
    bool hintShown() const {
        auto* hint = find({Opening::kTagHint});
        return hint && hint->isVisible();
    }
    void tapSkip() {
        auto* menu = find({Opening::kTagSkip});
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getChildrenCount(), 1u);
        host->tap(centreOf(menu->getChildren().front().get()));
    }
    static bool leavesByItself(unsigned page) { return page == 1 || page == 3 || page == 5; }

    // From the first page to the moment page `target` (0 to 8) has just appeared, or, for
    // 9, the closing scroll has just begun.
    void goToPage(unsigned target) {
        for (unsigned page = 0; page < target; ++page) {
            host->wait(Opening::kPageDelay + 0.05);
            if (!leavesByItself(page)) host->tap(kScreenCentre);
        }
    }
};

TEST_F(OpeningTest, PlaysItsMusicAndShowsTheFirstPageWithTheHintAfterHalfASecond) {
    EXPECT_EQ(audio().currentMusic(), "bgm_se/op.mp3");
    EXPECT_TRUE(audio().isMusicLooping());
    EXPECT_EQ(shownPage(), pageName(0));
    EXPECT_FALSE(opening()->isTouchEnabled());
    EXPECT_FALSE(hintShown());
    host->wait(Opening::kPageDelay + 0.05);
    EXPECT_TRUE(opening()->isTouchEnabled());
    EXPECT_TRUE(hintShown());
}

// Every page in turn: the ones that wait for a tap ignore it until their hint shows, the ones
// that leave by themselves ignore taps altogether.
TEST_F(OpeningTest, PagesFollowTheirOrderAndOnlyTheTapPagesTakeTaps) {
    for (unsigned page = 0; page <= 8; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_EQ(shownPage(), pageName(page));
        EXPECT_FALSE(opening()->isTouchEnabled());
        EXPECT_FALSE(hintShown());
        host->tap(kScreenCentre);  // too early on every page
        ASSERT_EQ(shownPage(), pageName(page));
        if (leavesByItself(page)) {
            host->wait(Opening::kPageDelay);
            continue;
        }
        host->wait(Opening::kPageDelay);
        EXPECT_TRUE(opening()->isTouchEnabled());
        EXPECT_TRUE(hintShown());
        host->tap(kScreenCentre);
        EXPECT_TRUE(logged("load2"));
    }
    // Page 8's tap starts the closing scroll in place of a page picture.
    EXPECT_EQ(find({Opening::kTagPage}), nullptr);
    EXPECT_NE(find({Opening::kTagScroll}), nullptr);
    EXPECT_EQ(opening()->getPageCounter(), 10u);
    EXPECT_THAT(missedLookups(), ::testing::IsEmpty());
}

TEST_F(OpeningTest, TheClosingScrollIgnoresTapsForItsTwoSecondsThenTheFirstTapStartsTheGame) {
    goToPage(9);
    auto* scroll = find({Opening::kTagScroll});
    ASSERT_NE(scroll, nullptr);
    for (int i = 0; i < 4; ++i) {
        host->wait(0.4);
        host->tap(kScreenCentre);
        ASSERT_NE(opening(), nullptr) << "a tap during the scroll was taken";
        EXPECT_FALSE(hintShown());
    }
    host->wait(Opening::kScrollSeconds - 4 * (0.4 + 2.0 / 60) + 0.05);
    // Page 10 has scrolled into view.
    EXPECT_NEAR(scroll->getPositionY(), director()->getVisibleSize().height, 0.01);
    EXPECT_TRUE(opening()->isTouchEnabled());
    EXPECT_TRUE(hintShown());
    EXPECT_FALSE(logged("start !!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));

    host->tap(kScreenCentre);
    EXPECT_TRUE(logged("start !!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
    EXPECT_TRUE(onShopFloor());
}

TEST_F(OpeningTest, TheHintBlinksHalfASecondShownAndHalfASecondHidden) {
    host->wait(Opening::kPageDelay + 2.0 / 60);  // the hint has just appeared
    const struct {
        double after;
        bool shown;
    } samples[] = {{0.25, true}, {0.5, false}, {0.5, true}, {0.5, false}};
    for (const auto& s : samples) {
        host->wait(s.after);
        EXPECT_EQ(hintShown(), s.shown);
    }
}

// Skip works on every page, whether it waits for a tap, leaves by itself or scrolls.
class OpeningSkipTest : public OpeningTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(OpeningSkipTest, SkipStartsTheGameAtOnce) {
    goToPage(GetParam());
    if (GetParam() == 9) host->wait(1.0);  // in the middle of the scroll
    ASSERT_NE(opening(), nullptr);
    tapSkip();
    EXPECT_TRUE(logged("start !!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
    EXPECT_TRUE(onShopFloor());
}

INSTANTIATE_TEST_SUITE_P(EveryPage, OpeningSkipTest, ::testing::Range(0u, 10u));

}  // namespace
