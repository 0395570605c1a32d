// The girl's level-up: the gift that fills the bar, the end talk, the banner and sparkle,
// the new girl, and the quiet that the banner leaves behind.
#include "GirlFixture.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"

// Walks a level-up on the virtual clock: each test loads a level 0 save that is nearly full, gives
// present 0 through the real window and then steps time to see what has changed. The gift and the
// start of the level-up fall in different frames, so a test calls giveTheLastPresent() first and
// host->frames(1) after it. Waits add up from that second frame on.
class GirlLevelUpTest : public GirlFixture {
protected:
    engine::Node* window() const { return find({Girl::kTagWindow}); }
    // The banner and the sparkle share one tag, so a lookup by tag can't tell one from both;
    // counting the layer's children can.
    int overlays() const {
        int n = 0;
        for (const auto& c : layer()->getChildren()) n += c->getTag() == Girl::kTagOverlay;
        return n;
    }
    // Found by its picture, because the sparkle has the same tag. Null when no banner stands.
    engine::Node* banner() const { return findPicture(layer(), "girl/sp_girl_complete.png"); }

    // Level 0 (100 points) with 90 already: present 0 (+10) fills the bar. The give button
    // is pressed and released in separate frames so the frame after the gift can be seen.
    void giveTheLastPresent(int intimacy = 90) {
        auto save = girlSave();
        save["_intimacy"] = intimacy;
        launchGirl(save);
        auto* list = girl()->getList();
        tapNode(list->getChildByTag(Girl::kTagPresent + 0));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(window(), nullptr);
        auto* give = findPicture(window(), "girl/sp_girl_item_button_0.png");
        ASSERT_NE(give, nullptr);
        host->touchDown(centreOf(give));
        host->frames(1);
        // The gift is handled within the release. No frame follows it, so the caller sees the full
        // bar before the level-up begins.
        host->touchUp(centreOf(give));
    }
};

TEST_F(GirlLevelUpTest, AGiftToExactlyFullShowsNoPresentTalkAndTheLevelUpStartsNextFrame) {
    giveTheLastPresent();
    EXPECT_EQ(text({Girl::kTagIntimacy}), "100%");
    EXPECT_EQ(find({Girl::kTagBalloon}), nullptr) << "no present talk at 100";
    EXPECT_EQ(voices(), 0);
    EXPECT_FALSE(girl()->isLvUpRunning());

    host->frames(1);
    EXPECT_TRUE(girl()->isLvUpRunning());
    EXPECT_EQ(voicesStartingWith("voice/girl00_end_"), 1) << "the end talk";
    EXPECT_FALSE(balloonText().empty());
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->getTag(), Girl::kTagOverlay);
    // The banner starts fully transparent and fades in later, so finding it doesn't mean that it
    // can be seen.
    EXPECT_EQ(banner()->getOpacity(), 0);
    EXPECT_EQ(savedFile()["_intimacy"].asInt(), 100) << "the gift was saved";
}

TEST_F(GirlLevelUpTest, AboutEightSecondsLaterTheNewGirlComesWithHerNameAndNoIntimacy) {
    giveTheLastPresent();
    host->frames(1);
    ASSERT_TRUE(girl()->isLvUpRunning());
    const std::string firstName = text({Girl::kTagName});

    // 4.9 s and then 5.1 s stand on both sides of the sparkle's start, leaving 0.1 s for frame
    // steps.
    host->wait(4.9);
    EXPECT_EQ(effects("bgm_se/decision21.mp3"), 0);
    host->wait(0.2);  // 5.1 s: the sparkle
    EXPECT_EQ(effects("bgm_se/decision21.mp3"), 1);
    auto* sparkle = dynamic_cast<engine::ParticleSystem*>(findPicture(layer(), "particle_texture_girl.plist"));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getTag(), Girl::kTagOverlay);
    const engine::Size win = director()->getWinSize();
    EXPECT_EQ(sparkle->getPosition(), engine::Vec2(win.width / 2, win.height / 2 + 400));
    host->wait(1.0);  // faded in
    EXPECT_EQ(banner()->getOpacity(), 255);
    EXPECT_EQ(data()->getGirlLv(), 0);
    EXPECT_EQ(data()->getCurrentGirlId(), 0);

    host->wait(2.0);  // 8.1 s: the level step
    EXPECT_EQ(data()->getGirlLv(), 1);
    const int newGirl = data()->getCurrentGirlId();
    // The next girl isn't fixed, so the checks below work from newGirl. For girl 7 the base
    // picture is girl/sp_girl_07_0.png.
    EXPECT_GE(newGirl, 1);
    EXPECT_LE(newGirl, 13) << "girls 1 to 13 come before 14";
    EXPECT_EQ(text({Girl::kTagName}), data()->getGirlName(newGirl));
    EXPECT_NE(text({Girl::kTagName}), firstName);
    EXPECT_EQ(text({Girl::kTagIntimacy}), "0%");
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ProgressTimer*>(find({Girl::kTagBar}))->getPercentage(), 0);
    char base[48], face[48];
    std::snprintf(base, sizeof base, "girl/sp_girl_%02d_0.png", newGirl);
    std::snprintf(face, sizeof face, "girl/sp_girl_%02d_1.png", newGirl);
    EXPECT_EQ(picture({Girl::kTagGirlBase}), base);
    EXPECT_EQ(picture({Girl::kTagGirlFace}), face);
    EXPECT_LT(find({Girl::kTagGirlBase})->getOpacity(), 255) << "fading in";

    host->wait(1.0);  // the new pictures are in, the old ones gone, the banner faded out
    EXPECT_EQ(find({Girl::kTagGirlBase})->getOpacity(), 255);
    EXPECT_EQ(findPicture(layer(), "girl/sp_girl_00_0.png"), nullptr);
    EXPECT_FALSE(girl()->isLvUpRunning());
    ASSERT_NE(banner(), nullptr) << "the banner stays";
    EXPECT_EQ(banner()->getOpacity(), 0);
    // Neither the old girl's end talk nor the change itself counts as a meeting.
    EXPECT_EQ(data()->getOpenedGirlNum(), 0) << "not met before her first line";
}

TEST_F(GirlLevelUpTest, TheLeftBannerKeepsHerQuietAndStopsTheCountdown) {
    // A request stored at the start time gives a running countdown, so that its stop can be seen.
    writeSettings({{"CD", engine::Value(static_cast<int>(kMorning))}});
    giveTheLastPresent();
    host->frames(1);
    host->wait(10);
    ASSERT_FALSE(girl()->isLvUpRunning());
    host->wait(30);
    // Thirty seconds is three talk periods; without the banner more voices would have been played.
    EXPECT_EQ(voices(), 1) << "only the end talk";
    EXPECT_EQ(find({Girl::kTagBalloon}), nullptr);
    EXPECT_EQ(overlays(), 1) << "the sparkle removed itself, the banner stayed";
    const std::string frozen = text({Girl::kTagCountdown});
    host->wait(5);
    EXPECT_EQ(text({Girl::kTagCountdown}), frozen);

    // A gift with a present talk restarts the talk timer, and with it the countdown.
    tapNode(girl()->getList()->getChildByTag(Girl::kTagPresent + 0));
    // The bar stands at 0 of level 1's 300 points, so +10 stays below full and brings a present
    // talk, not another level-up.
    tapNode(findPicture(window(), "girl/sp_girl_item_button_0.png"));
    EXPECT_FALSE(balloonText().empty());
    host->wait(2);
    EXPECT_NE(text({Girl::kTagCountdown}), frozen);
}

TEST_F(GirlLevelUpTest, AnOverfullBarLosesTheExtraPointsAtTheLevelStep) {
    giveTheLastPresent(95);  // 105 points of 100
    host->frames(1);
    host->wait(8.5);
    EXPECT_EQ(data()->getGirlLv(), 1);
    // If the 5 points above 100 were carried over, they would show as more than 0% of 300.
    EXPECT_EQ(text({Girl::kTagIntimacy}), "0%");
}

TEST_F(GirlLevelUpTest, LeavingDuringTheLevelUpStartsItAgainOnTheNextVisit) {
    giveTheLastPresent();
    host->frames(1);
    host->wait(3);
    director()->replaceScene(GameScreen::createScene<Girl>(router()).get());
    // The points are still 100 and the level step hasn't run, so the new screen finds a full bar
    // and begins the sequence from its start.
    host->frames(2);
    EXPECT_EQ(data()->getGirlLv(), 0);
    EXPECT_TRUE(girl()->isLvUpRunning()) << "still full";
    host->wait(8.5);
    EXPECT_EQ(data()->getGirlLv(), 1);
}
