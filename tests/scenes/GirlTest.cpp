// The girl screen: its parts, greeting and talk cycle, presents and giving, the reward
// corner, the first-visit help and leaving.
#include <cstdio>
#include <set>

#include "DesktopHost.h"
#include "Game.h"
#include "GirlFixture.h"
#include "Kivmanager.h"
#include "UI.h"
#include "Utils.h"
#include "TextOnPicture.h"
#include "engine/Button.h"
#include "engine/ProgressTimer.h"

namespace {

// Fills a printf-style format with one or two numbers: "girl/sp_girl_%02d_%d.png" with 3 and 1
// gives girl/sp_girl_03_1.png. A format with a single number ignores b. Names longer than 63
// characters are cut.
std::string numbered(const char* format, int a, int b = 0) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

}  // namespace

// Adds lookups for the list, the present window and the spoken line. They give null or an empty
// result when the part is absent, so a test can check for absence as well as presence.
class GirlTest : public GirlFixture {
protected:
    engine::ScrollView* scroll() const { return girl() ? girl()->getScrollView() : nullptr; }
    // Presents are found by tag, counted up from kTagPresent. An index with no button gives null,
    // which the list test uses to check where the row of tags ends.
    engine::Node* present(int i) const {
        auto* list = girl() ? girl()->getList() : nullptr;
        return list ? list->getChildByTag(Girl::kTagPresent + i) : nullptr;
    }
    engine::Node* window() const { return find({Girl::kTagWindow}); }
    // The button has one picture for a gift she can be given and another for one that costs too
    // much. Both are tried, so callers needn't know the deposit. Without a window the result is
    // null, since findPicture() accepts a null root.
    engine::Node* giveButton() const {
        engine::Node* w = window();
        if (auto* b = findPicture(w, "girl/sp_girl_item_button_0.png")) return b;
        return findPicture(w, "girl/sp_girl_item_button_1.png");
    }
    // A failed ASSERT returns from this helper only, so the lines after the call still run.
    void openPresent(int i) {
        ASSERT_NE(present(i), nullptr);
        tapNode(present(i));
        ASSERT_NE(window(), nullptr) << "present " << i << " opened no window";
    }
    // The talk of the current girl's file whose text the balloon shows: kind, face, voice.
    struct ShownTalk {
        std::string kind, voice;
        // Stays -1, with kind and voice empty, when no line in the file matches the balloon.
        int face = -1;
    };
    // Works backwards from the screen: it reads the current girl's file and looks for the entry
    // whose text equals the balloon's. The first match wins, so a text listed under two kinds is
    // reported under the earlier one in the order start, default, present, end.
    ShownTalk talkInBalloon() const {
        const std::string shown = balloonText();
        auto file = director()->getFileUtils().getValueMapFromFile(
            numbered("girlplist/_girl%02d.plist", data()->getCurrentGirlId()));
        for (const char* kind : {"start", "default", "present", "end"}) {
            for (const auto& entry : file[kind].asValueVector()) {
                const auto& talk = entry.asValueMap();
                std::string text = talk.at("text").asString();
                // The file holds a line break as two characters, a backslash and an n, while the
                // balloon has a real newline. Without this change no line of several rows would
                // match. Each pass removes one pair, so the loop ends when none is left.
                for (size_t p; (p = text.find("\\n")) != std::string::npos;) text.replace(p, 2, "\n");
                if (text == shown) return {kind, talk.at("voice").asString(), talk.at("face").asInt()};
            }
        }
        return {};
    }
    // Checks the balloon, the voice and both pictures against the same entry. The voice is
    // compared with the last effect recorded, so call this before any other sound is played, and
    // only with the voice switch on.
    void expectTalkShown(const std::string& kind) const {
        ShownTalk talk = talkInBalloon();
        EXPECT_EQ(talk.kind, kind) << "balloon: " << balloonText();
        EXPECT_EQ(audio().effectsPlayed().back(), "voice/" + talk.voice);
        const int g = data()->getCurrentGirlId();
        // The base picture is number 0 whatever she says; only the face follows the talk.
        EXPECT_EQ(picture({Girl::kTagGirlBase}), numbered("girl/sp_girl_%02d_%d.png", g, 0));
        EXPECT_EQ(picture({Girl::kTagGirlFace}), numbered("girl/sp_girl_%02d_%d.png", g, talk.face));
    }
};

TEST_F(GirlTest, BuildsEveryPartWithTheSavedState) {
    auto save = girlSave();
    // The deposit is stored as text, unlike the whole numbers below.
    save["_deposit"] = std::string("1234567");
    save["_girlId"] = 3;
    save["_girlLv"] = 1;
    save["_intimacy"] = 150;  // half of level 1's 300
    launchGirl(save);
    ASSERT_NE(girl(), nullptr);

    // The tags are written as plain numbers, so a changed constant in Girl can fail here even
    // where the code that uses its name still builds.
    for (int tag : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 72, 247})
        EXPECT_NE(find({tag}), nullptr) << "tag " << tag;
    EXPECT_EQ(find({Girl::kTagBalloon}), nullptr) << "no greeting without the flag";
    EXPECT_EQ(find({Girl::kTagOverlay}), nullptr) << "not the first visit";

    EXPECT_EQ(text({Girl::kTagDeposit}), "1,234,567日元");
    EXPECT_EQ(text({Girl::kTagName}), "千夏");
    EXPECT_EQ(text({Girl::kTagIntimacy}), "50%");
    EXPECT_EQ(text({Girl::kTagIntimacyCaption}), "亲密度");
    auto* bar = dynamic_cast<engine::ProgressTimer*>(find({Girl::kTagBar}));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    EXPECT_EQ(picture({Girl::kTagGirlBase}), "girl/sp_girl_03_0.png");
    EXPECT_EQ(picture({Girl::kTagGirlFace}), "girl/sp_girl_03_1.png");

    auto* footer = dynamic_cast<UI*>(find({Girl::kTagFooter}));
    ASSERT_NE(footer, nullptr);
    EXPECT_NE(dynamic_cast<engine::Menu*>(footer->getChildByTag(UI::kTagHistory)), nullptr);
    // This passes whether the entry is absent or is some other kind of node; what counts is that
    // it isn't a Menu that can be pressed.
    EXPECT_EQ(dynamic_cast<engine::Menu*>(footer->getChildByTag(UI::kTagItem)), nullptr) << "item greyed here";

    EXPECT_EQ(audio().currentMusic(), "bgm_se/girl.mp3");
    EXPECT_TRUE(logged("analytics: view vesko_girl"));
    // The save says 1, and opening the screen adds this visit.
    EXPECT_EQ(data()->getSpStartNum(), 2);
}

TEST_F(GirlTest, TwelvePresentsStandInFourRowsWithPriceAndGain) {
    launchGirl(girlSave());
    for (int i = 0; i < Girl::kPresentCount; ++i) {
        SCOPED_TRACE(i);
        auto* button = dynamic_cast<engine::Button*>(present(i));
        ASSERT_NE(button, nullptr);
        // Three columns 200 apart, rows going down by 180. Present 4 is in column 1 of row 1, at
        // (320, 540); the last one, 11, is in column 2 of row 3, at (520, 180).
        EXPECT_EQ(button->getPosition(), engine::Vec2(120.f + 200.f * static_cast<float>(i % 3),
                                                      720.f - 180.f * static_cast<float>(i / 3)));
        // A button that swallowed its touches would keep the scroll view from following a drag
        // that begins on it.
        EXPECT_FALSE(button->isSwallowTouches());
        EXPECT_EQ(button->getPictureName(), numbered("girl/sp_girl_item_%02d.png", i));
        const Present p = data()->getPresent(i);
        std::vector<std::string> labels;
        for (const auto& c : button->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(c.get())) labels.push_back(l->getString());
        // The labels are compared in child order, so the price has to be added before the gain.
        EXPECT_EQ(labels, (std::vector<std::string>{Utils::formatNumber(p.price) + "日元", Utils::formatNumber(p.up)}));
    }
    EXPECT_EQ(present(Girl::kPresentCount), nullptr);
}

// Girl 0 hasn't been met in this save, so her greeting is taken from the "start" lines.
TEST_F(GirlTest, TheGreetingFlagBringsHerFirstMeetingLineOnce) {
    launchGirl(girlSave(), true);
    ASSERT_FALSE(balloonText().empty());
    expectTalkShown("start");
    EXPECT_TRUE(data()->isOpenedGirl(0)) << "met from her first line";
    // The greeting uses the flag up, so it can't bring a second one.
    EXPECT_FALSE(data()->getVoiceFlg());
    EXPECT_EQ(voices(), 1);
}

TEST_F(GirlTest, TalksComeEveryTenSecondsAndBalloonsStandEight) {
    launchGirl(girlSave(), true);
    ASSERT_NE(find({Girl::kTagBalloon}), nullptr);
    host->wait(7.9);
    EXPECT_NE(find({Girl::kTagBalloon}), nullptr);
    // The waits add up from the greeting: 7.9 s and 8.1 s lie on both sides of the balloon's end,
    // 9.9 s and 10.1 s on both sides of the next talk.
    host->wait(0.2);
    EXPECT_EQ(find({Girl::kTagBalloon}), nullptr) << "gone after 8 s";
    host->wait(1.8);  // 9.9 s
    EXPECT_EQ(voices(), 1);
    host->wait(0.2);
    EXPECT_EQ(voices(), 2) << "a new line once 10 s have passed";
    // She has been met by now, so the lines come from "default" and no longer from "start".
    expectTalkShown("default");
    host->wait(10.1);
    EXPECT_EQ(voices(), 3);
    expectTalkShown("default");
}

TEST_F(GirlTest, WithTheVoiceSwitchOffSheTalksSilently) {
    writeSettings({{"key_voice", engine::Value(0)}});
    launchGirl(girlSave(), true);
    // The switch takes away the sound but not the text. expectTalkShown() is no use here, because
    // it needs a played voice.
    EXPECT_FALSE(balloonText().empty());
    EXPECT_EQ(voices(), 0);
}

// --- the present list's tap rule ---

struct DragCase {
    float d;  // scroll start y minus the container's y when the touch ends
    bool opens;
};

// Each DragCase runs as a test of its own with a newly opened screen, so no drag starts from where
// another one left the list.
class GirlTapRuleTest : public GirlTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(GirlTapRuleTest, OnlyATouchThatMovedTheListLessThanFivePointsOpensTheWindow) {
    launchGirl(girlSave());
    auto* view = scroll();
    ASSERT_NE(view, nullptr);
    // Half-way, so the list can follow the finger either way without bouncing.
    view->setContentOffset({0, view->minContainerOffset().y / 2});
    host->frames(1);
    const float startY = view->getContentOffset().y;
    auto* button = dynamic_cast<engine::Button*>(present(4));
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = centreOf(button);
    const float d = GetParam().d;

    host->touchDown(at);
    host->frames(1);
    // The finger moves down by d, and the list's offset falls by the same amount. With d = 4.9 the
    // offset ends at startY - 4.9; a negative d moves both up.
    host->touchMove(at - engine::Vec2(0, d));
    host->frames(1);
    // Makes sure that the case tests the distance it names. If the list lagged behind the finger,
    // a drag of 5 could count as less. The small tolerance is for float rounding.
    EXPECT_NEAR(startY - view->getContentOffset().y, d, 0.01) << "the list followed the finger";
    // The button has moved along with the list, so the finger is still over it. The distance
    // therefore decides the result, not a release outside the button.
    host->touchUp(at - engine::Vec2(0, d));
    host->frames(1);

    EXPECT_EQ(window() != nullptr, GetParam().opens);
    // The click belongs to the opening of the window; a touch taken as a drag makes no sound.
    EXPECT_EQ(effects("bgm_se/btn.mp3"), GetParam().opens ? 1 : 0);
}

// The limit is the same in both directions and is itself excluded: 4.9 opens the window and 5
// doesn't. 40 stands for an ordinary scroll.
INSTANTIATE_TEST_SUITE_P(Drags, GirlTapRuleTest,
                         ::testing::Values(DragCase{0, true}, DragCase{4.9f, true}, DragCase{-4.9f, true},
                                           DragCase{5, false}, DragCase{-5, false}, DragCase{40, false}));

TEST_F(GirlTest, APresentScrolledUpUnderTheHeaderOpensNothing) {
    launchGirl(girlSave());
    auto* view = scroll();
    auto* area = find({Girl::kTagListArea});
    auto* button = dynamic_cast<engine::Button*>(present(1));
    ASSERT_TRUE(view && area && button);

    // Gives a node's rectangle in world coordinates so that nodes with different parents can be
    // compared. It uses the plain content size, so it holds only for nodes that aren't scaled or
    // turned.
    auto worldRect = [](const engine::Node* n) {
        return engine::Rect(n->convertToWorldSpace({0, 0}), n->getContentSize());
    };
    // Lift the first row until its whole rectangle is above the coloured list area.
    const float lift = worldRect(area).getMaxY() + 10 - worldRect(button).getMinY();
    // Adding to the offset's y moves the content up. If the area's top were at 600 and the
    // button's bottom at 500, the lift would be 110 and the button would end up with its bottom at
    // 610.
    view->setContentOffset(view->getContentOffset() + engine::Vec2(0, lift));
    host->frames(1);
    // Measured again, because the lift has moved the button.
    const engine::Rect b = worldRect(button);
    const engine::Rect v = view->getViewRectInWorld();
    // These two checks guard the set-up: the button must be wholly outside the coloured area and
    // yet partly inside the scroll view, or the touch below would prove nothing.
    ASSERT_FALSE(b.intersectsRect(worldRect(area)));
    ASSERT_LT(b.getMinY(), v.getMaxY()) << "part of the button still shows in the list";
    // Half-way between the button's bottom and the view's top, so the point is on the button and
    // in the view but above the area. With edges at 610 and 630, y is 620.
    const engine::Vec2 at(b.getMidX(), (b.getMinY() + v.getMaxY()) / 2);

    host->touchDown(at);
    host->frames(1);
    // Without this check a touch that missed the button would also leave the window closed, and
    // the test would pass for the wrong reason.
    EXPECT_TRUE(button->isHighlighted()) << "the touch reached the button";
    host->touchUp(at);
    host->frames(1);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(effects("bgm_se/btn.mp3"), 0);

    // The row below still reaches into the list area and opens.
    tapNode(present(4));
    EXPECT_NE(window(), nullptr);
}

// --- the present window and giving ---

struct GiveButtonCase {
    const char* deposit;
    const char* button;
};

class GirlGiveButtonTest : public GirlTest, public ::testing::WithParamInterface<GiveButtonCase> {};

TEST_P(GirlGiveButtonTest, ThePresentWindowShowsThePresentAndTheGiveButtonForTheDeposit) {
    auto save = girlSave();
    save["_deposit"] = std::string(GetParam().deposit);
    launchGirl(save);
    openPresent(2);  // 500, +60
    engine::Node* w = window();
    EXPECT_NE(findPicture(w, "girl/sp_girl_item_l_02.png"), nullptr);
    EXPECT_NE(findPicture(w, "girl/window_waku.png"), nullptr);
    EXPECT_NE(findPicture(w, "common/window_x.png"), nullptr);
    EXPECT_EQ(text({Girl::kTagWindow, Girl::kTagPriceLabel}), "金额 : 500日元");
    auto* give = giveButton();
    ASSERT_NE(give, nullptr);
    // giveButton() accepts both pictures, so this is the line that tells which one the deposit
    // brought.
    EXPECT_EQ(give->getPictureName(), GetParam().button);
}

// Present 2 costs 500: a deposit of exactly the price is enough, and one less isn't.
INSTANTIATE_TEST_SUITE_P(Deposits, GirlGiveButtonTest,
                         ::testing::Values(GiveButtonCase{"500", "girl/sp_girl_item_button_0.png"},
                                           GiveButtonCase{"499", "girl/sp_girl_item_button_1.png"}));

TEST_F(GirlTest, AGiftThatLeavesHerBelowFullShowsThePresentTalkAndSaves) {
    auto save = girlSave();
    save["_intimacy"] = 89;
    save["_deposit"] = std::string("500");
    launchGirl(save);
    openPresent(0);  // 50, +10
    tapNode(giveButton());

    // 89 + 10 = 99 of 100 points, one short of the level-up.
    EXPECT_EQ(text({Girl::kTagIntimacy}), "99%");
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ProgressTimer*>(find({Girl::kTagBar}))->getPercentage(), 99);
    EXPECT_EQ(text({Girl::kTagDeposit}), "450日元");
    expectTalkShown("present");
    // One click for opening the window and one for giving.
    EXPECT_EQ(effects("bgm_se/btn.mp3"), 2);
    // Read from the file while the screen is still open, so the save comes from the gift and not
    // from leaving.
    auto saved = savedFile();
    EXPECT_EQ(saved["_deposit"].asString(), "450");
    EXPECT_EQ(saved["_intimacy"].asInt(), 99);
    // The window stays in the tree while it shrinks, so its absence can be checked only after the
    // wait.
    host->wait(0.25);
    EXPECT_EQ(window(), nullptr) << "closed after its scale-out";
    EXPECT_FALSE(girl()->isLvUpRunning());
}

TEST_F(GirlTest, TheCloseButtonClosesWithASoundAndGivesNothing) {
    launchGirl(girlSave());
    openPresent(0);
    tapNode(findPicture(window(), "common/window_x.png"));
    host->wait(0.25);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(effects("bgm_se/btn.mp3"), 2);
    // The save sets no deposit of its own here; 500 is what the player starts this test with.
    EXPECT_EQ(data()->getDeposit(), Money(500));
}

TEST_F(GirlTest, AnUnaffordableGiftIsRefusedAndAsksForTheInterstitialOncePerVisit) {
    auto save = girlSave();
    // Ten short of the price of 50.
    save["_deposit"] = std::string("40");
    launchGirl(save);
    openPresent(0);
    ASSERT_EQ(giveButton()->getPictureName(), "girl/sp_girl_item_button_1.png");
    tapNode(giveButton());

    // The label is kept across the wait below, which works because a refused gift leaves the
    // window and its children in place.
    auto* price = find({Girl::kTagWindow, Girl::kTagPriceLabel});
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getColor(), engine::Color3B::red());
    EXPECT_EQ(effects("bgm_se/error.mp3"), 1);
    EXPECT_EQ(logCount(kInterstitialLine), 1);
    // The red colour and the stretch are a short effect; after half a second the label must be
    // back to its normal look.
    host->wait(0.5);
    EXPECT_EQ(price->getColor(), engine::Color3B::white());
    EXPECT_FLOAT_EQ(price->getScaleY(), 1);
    EXPECT_NE(window(), nullptr) << "the window stays open";
    EXPECT_EQ(data()->getDeposit(), Money(40));
    EXPECT_EQ(data()->getGirlIntimacy(), 0);

    // Past the host's one-a-minute pacing: only this screen's flag holds it back now.
    host->wait(61);
    tapNode(giveButton());
    // The refusal itself isn't limited: the error sound comes each time, and only the request for
    // the ad is held back.
    EXPECT_EQ(effects("bgm_se/error.mp3"), 2);
    EXPECT_EQ(logCount(kInterstitialLine), 1);

    // A new visit arms it again.
    host->wait(61);
    // The flag belongs to the screen object, so a newly created Girl begins without it. The old
    // window has gone with the old screen, so the present is opened again.
    director()->replaceScene(GameScreen::createScene<Girl>(router()).get());
    host->frames(2);
    openPresent(0);
    tapNode(giveButton());
    EXPECT_EQ(logCount(kInterstitialLine), 2);
}

// --- the reward corner ---

TEST_F(GirlTest, TheRewardButtonWaitsThreeMinutesAfterATapAndBDOKPays150) {
    launchGirl(girlSave());
    Kivmanager::getInstance()->initJni();  // the relay answers through the registered instance
    auto* button = find({Girl::kTagRewardButton});
    auto* label = find({Girl::kTagCountdown});
    auto* waiting = find({Girl::kTagWaitingImage});
    ASSERT_TRUE(button && label && waiting);
    EXPECT_TRUE(button->isVisible()) << "nothing stored under CD: ready at once";
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(waiting->isVisible());

    // Taken before the press, to be compared with the whole seconds stored under CD.
    const int64_t tappedAt = engine::timeNow();
    host->touchDown(centreOf(button));
    host->frames(1);
    host->touchUp(centreOf(button));
    EXPECT_EQ(director()->getUserDefault().getIntegerForKey("CD"), static_cast<int>(tappedAt)) << "stored at the tap";
    EXPECT_TRUE(logged("Kivmanager call girlmovie"));
    host->frames(1);
    // The time left is cut to whole seconds, so 180 s less one frame already shows as 02:59.
    EXPECT_EQ(text({Girl::kTagCountdown}), "02:59");
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(waiting->isVisible());
    // The button and the countdown take turns: while one is visible, the other is hidden.
    EXPECT_FALSE(button->isVisible());

    // The stand-in video ends after 5 s and the relay answers "BDOK".
    host->wait(DesktopHost::kVideoSeconds + 0.5);
    // 500 + 150. The label and the file are checked as well, since the reward has to reach both
    // without leaving the screen.
    EXPECT_EQ(data()->getDeposit(), Money(650));
    EXPECT_EQ(text({Girl::kTagDeposit}), "650日元");
    EXPECT_EQ(savedFile()["_deposit"].asString(), "650");

    // Together with the wait above this comes to 179.5 s after the tap, whatever the video's
    // length. Less than a second is left, so the label reads 00:00 while the button is still
    // hidden.
    host->wait(180 - DesktopHost::kVideoSeconds - 1.0);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(text({Girl::kTagCountdown}), "00:00");
    // Now about 180.1 s after the tap, just past the end of the waiting time.
    host->wait(0.6);
    EXPECT_TRUE(button->isVisible()) << "back once 180 s have passed";
    EXPECT_FALSE(label->isVisible());
}

TEST_F(GirlTest, TheCountdownGoesOnFromTheStoredRequestTime) {
    writeSettings({{"CD", engine::Value(static_cast<int>(kMorning - 100))}});
    launchGirl(girlSave());
    // The request was made 100 s before the start, so 80 of the 180 s are left. After 20 s more a
    // little under 60 s remain, which is shown as 00:59.
    EXPECT_EQ(text({Girl::kTagCountdown}), "01:20");
    EXPECT_FALSE(find({Girl::kTagRewardButton})->isVisible());
    host->wait(20);
    EXPECT_EQ(text({Girl::kTagCountdown}), "00:59");
}

// --- the first visit ---

TEST_F(GirlTest, OnTheFirstVisitTheHelpStandsAndSheIsSilentUntilItIsTapped) {
    // A countdown that is already running is needed to show that the help stops it.
    writeSettings({{"CD", engine::Value(static_cast<int>(kMorning - 100))}});
    auto save = girlSave();
    save["_spStartNum"] = 0;
    launchGirl(save, true);
    // The help has the same tag as the level-up banner and the same effect on her talk and on the
    // countdown.
    auto* help = dynamic_cast<engine::Menu*>(find({Girl::kTagOverlay}));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getChildren().front()->getPictureName(), "girl/sp_first_w.png");
    EXPECT_TRUE(logged("analytics: view girllv_0"));
    EXPECT_EQ(data()->getSpStartNum(), 1);

    // The countdown is read once the first ten-second talk is due, not right after the launch, and
    // is then compared 30 s later.
    host->wait(10.5);
    const std::string frozen = text({Girl::kTagCountdown});
    host->wait(30);
    EXPECT_EQ(find({Girl::kTagBalloon}), nullptr);
    EXPECT_EQ(voices(), 0);
    EXPECT_EQ(text({Girl::kTagCountdown}), frozen) << "the frame ends before the countdown while the help stands";

    tapNode(help->getChildren().front().get());
    // The tap takes the help off the screen, so the help pointer must not be used from here on.
    EXPECT_EQ(find({Girl::kTagOverlay}), nullptr);
    // The greeting asked for at launch wasn't dropped: it was held back and comes with the tap.
    expectTalkShown("start");
    EXPECT_TRUE(data()->isOpenedGirl(0));
    // Two seconds are enough to change a label that shows whole seconds.
    host->wait(2);
    EXPECT_NE(text({Girl::kTagCountdown}), frozen);
}

// --- leaving ---

TEST_F(GirlTest, TheBackKeyGoesToTheShopFloorAndLeavingSaves) {
    launchGirl(girlSave());
    host->keyBack();
    host->frames(2);
    EXPECT_NE(dynamic_cast<Game*>(layer()), nullptr);
    EXPECT_EQ(effects("bgm_se/btn.mp3"), 0) << "no sound";
    // Opening the screen raised the count from 1 to 2, and the file must hold that value after the
    // change of screen.
    EXPECT_EQ(savedFile()["_spStartNum"].asInt(), 2) << "saved when the screen was left";
}

TEST_F(GirlTest, ABDOKWhileAnotherScreenIsShownIsLost) {
    launchGirl(girlSave());
    host->keyBack();
    host->frames(2);
    // Sent straight to the dispatcher, without the relay or a video, so only the listeners decide
    // what happens.
    director()->getEventDispatcher().dispatchCustomEvent("BDOK");
    // The reward is paid by the girl screen's own listener. Once she has left, the event changes
    // nothing, and it isn't kept for her next visit.
    EXPECT_EQ(data()->getDeposit(), Money(500));
}

TEST_F(GirlTest, ANewGirlScreenHearsTheRewardAfterTheOldOneHasLeft) {
    launchGirl(girlSave());
    // The new screen is created while the old one still stands, so the old one leaves last. If it
    // removed every listener for the event instead of its own, the new screen would miss the
    // reward.
    director()->replaceScene(GameScreen::createScene<Girl>(router()).get());
    host->frames(2);
    director()->getEventDispatcher().dispatchCustomEvent("BDOK");
    EXPECT_EQ(data()->getDeposit(), Money(650));
}

TEST_F(GirlTest, AGirlScreenThatNeverReachedTheStageHearsNoReward) {
    launchBook(girlSave());
    // Two back keys before the next frame make two girl screens; only the second one takes
    // the stage.
    auto& events = director()->getEventDispatcher();
    // Both keys arrive before a frame has run, so the book is still there to answer the second
    // one.
    for (int k = 0; k < 2; ++k) {
        events.keyEvent(engine::KeyCode::Back, true);
        events.keyEvent(engine::KeyCode::Back, false);
    }
    host->frames(2);
    ASSERT_NE(girl(), nullptr) << (layer() ? layer()->typeName() : "no layer");
    director()->getEventDispatcher().dispatchCustomEvent("BDOK");
    // 800 would mean that the screen which never took the stage had been paid as well.
    EXPECT_EQ(data()->getDeposit(), Money(650)) << "paid once";
}

// The fixture doesn't set the greeting flag here. The tap on the shop floor's icon has to do it,
// or no "start" line would show.
TEST_F(GirlTest, TheShopFloorsGirlIconOpensTheScreenWithHerGreeting) {
    launchWith(girlSave(), [this] { return GameScreen::createScene<Game>(router()); }, kMorning);
    host->wait(1.1);
    auto* icon = find({Game::kTagGirlIcon});
    ASSERT_NE(icon, nullptr);
    // The tag is on the menu, but the part that takes the tap is the item inside it.
    tapNode(icon->getChildren().front().get());
    host->frames(1);
    ASSERT_NE(girl(), nullptr);
    expectTalkShown("start");
    EXPECT_EQ(audio().currentMusic(), "bgm_se/girl.mp3");
}

TEST_F(GirlTest, TheBookButtonOpensTheGirlBook) {
    launchGirl(girlSave());
    auto* menu = find({Girl::kTagBookButton});
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getChildren().front().get());
    host->frames(1);
    EXPECT_NE(book(), nullptr);
    EXPECT_EQ(effects("bgm_se/btn.mp3"), 1);
}

// --- resources ---

TEST_F(GirlTest, EveryFaceAndVoiceOfEveryShippedGirlIsThere) {
    launchGirl(girlSave());
    auto& files = director()->getFileUtils();
    // Sets, so a face or voice used by several lines is looked up once.
    std::set<std::string> faces, voicesNamed;
    for (int g = 0; g < DataManager::kGirlCount; ++g) {
        auto file = files.getValueMapFromFile(numbered("girlplist/_girl%02d.plist", g));
        ASSERT_FALSE(file.empty()) << g;
        // The talks name only faces, so the base picture has to be added by hand.
        faces.insert(numbered("girl/sp_girl_%02d_%d.png", g, 0));
        for (const char* kind : {"start", "default", "present", "end"}) {
            // Catches a kind that is missing or empty; the loop below would simply pass over it.
            ASSERT_FALSE(file[kind].asValueVector().empty()) << g << " " << kind;
            for (const auto& entry : file[kind].asValueVector()) {
                const auto& talk = entry.asValueMap();
                faces.insert(numbered("girl/sp_girl_%02d_%d.png", g, talk.at("face").asInt()));
                voicesNamed.insert("voice/" + talk.at("voice").asString());
            }
        }
    }
    for (const auto& f : faces) EXPECT_FALSE(files.fullPathForFilename(f).empty()) << f;
    for (const auto& v : voicesNamed) EXPECT_FALSE(files.fullPathForFilename(v).empty()) << v;
    // At least 60 different voices: one for each of the four kinds for fifteen girls. This also
    // fails if the loops above collected next to nothing.
    EXPECT_GE(voicesNamed.size(), 15u * 4u);
}

TEST_F(GirlTest, EveryLineOfEveryShippedGirlSitsInsideTheTalkBalloon) {
    launchGirl(girlSave());
    auto& files = director()->getFileUtils();
    for (int g = 0; g < DataManager::kGirlCount; ++g) {
        auto file = files.getValueMapFromFile(numbered("girlplist/_girl%02d.plist", g));
        for (const char* kind : {"start", "default", "present", "end"}) {
            for (const auto& entry : file[kind].asValueVector()) {
                // Only the text is under test, so every line gets face 1 and a voice name that has
                // no file.
                Talk talk{entry.asValueMap().at("text").asString(), 1, "none.mp3"};
                for (size_t p; (p = talk.text.find("\\n")) != std::string::npos;) talk.text.replace(p, 2, "\n");
                // Called directly, so that every line can be shown without waiting for the talk
                // timer. The balloon is looked up anew after each call rather than kept from the
                // line before.
                girl()->showTalk(talk);
                const auto* balloon = dynamic_cast<const engine::Sprite*>(find({Girl::kTagBalloon}));
                ASSERT_NE(balloon, nullptr);
                const auto* label = dynamic_cast<const engine::Label*>(balloon->getChildren().front().get());
                // The helper returns the parts of the text that lie off the picture, so an empty
                // list means that the whole line fits.
                EXPECT_EQ(textonpicture::textOffPicture(*label, *balloon), std::vector<std::string>{})
                    << "girl " << g << ": " << talk.text;
                EXPECT_GE(textonpicture::contrastBehind(*label, *balloon), 4.5);
            }
        }
    }
    // Without this, TearDown() would fail the test over the voice name that was made up above.
    director()->getFileUtils().clearMissedLookups();  // the stand-in voice
}

// Her hair clears the header, her face the talk balloon; the intimacy caption clears the gauge.
TEST_F(GirlTest, EveryGirlStandsBetweenTheHeaderAndTheBalloon) {
    // Opened with the greeting, because the balloon has to stand to be measured.
    launchGirl(girlSave(), true);
    const engine::Node* header = find({Girl::kTagHeader});
    const auto* balloon = dynamic_cast<const engine::Sprite*>(find({Girl::kTagBalloon}));
    ASSERT_TRUE(header && balloon);
    const float headerBottom = header->getBoundingBox().getMinY();
    // The place of the girl on screen is used for all the pictures, so each one is measured where
    // she would stand.
    const engine::Vec2 at = find({Girl::kTagGirlBase})->getPosition();
    for (int g = 0; g < DataManager::kGirlCount; ++g) {
        for (int face = 0; face <= 5; ++face) {
            auto picture = engine::Sprite::create(numbered("girl/sp_girl_%02d_%d.png", g, face));
            ASSERT_TRUE(picture);
            // The picture is never added to the scene. Its box can still be compared with the
            // header's, as both are given in their parent's coordinates and the position comes
            // from a node on the same screen.
            picture->setPosition(at);
            const engine::Rect box = picture->getBoundingBox();
            int hidden = 0;
            // Looks at every second point in both directions, a quarter of the area, which keeps
            // the pass over all girls and faces short.
            for (float y = box.getMinY(); y < box.getMaxY(); y += 2)
                for (float x = box.getMinX(); x < box.getMaxX(); x += 2) {
                    // The base picture goes on under the balloon (her shoulders); a face may not.
                    const bool covered =
                        y >= headerBottom || (face != 0 && textonpicture::pixelAt(*balloon, {x, y}).a > 0);
                    // Only pixels that aren't fully transparent count, so the empty margin of a
                    // picture may lie under the header or the balloon. A point exactly on the
                    // header's lower edge is already covered.
                    if (covered && textonpicture::pixelAt(*picture, {x, y}).a > 0) ++hidden;
                }
            EXPECT_EQ(hidden, 0) << "girl " << g << " face " << face;
        }
    }
    EXPECT_FALSE(find({Girl::kTagIntimacyCaption})->getBoundingBox().intersectsRect(
        find({Girl::kTagBarFrame})->getBoundingBox()));
}
