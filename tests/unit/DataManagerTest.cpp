// First start, master-data accessors, stories, the girl's progress, coupons and ad gates.
#include <gtest/gtest.h>

#include <set>

#include "DataManagerFixture.h"
#include "Utils.h"
#include "engine/UserDefault.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Builds a list of 15 met flags, false except at the given ids; flags({0}) is one true followed by
// fourteen false. The ids index the vector unchecked, so they must lie in 0 to 14.
ValueVector flags(std::initializer_list<int> metIds) {
    ValueVector out(15, Value(false));
    for (int id : metIds) out[id] = Value(true);
    return out;
}

}  // namespace

class DataManagerTest : public DataManagerFixture {};

TEST_F(DataManagerTest, FirstStartDefaults) {
    EXPECT_EQ(dm->getCoinNum(), 50000);
    EXPECT_EQ(dm->getDeposit(), 500);
    for (int area = 0; area < 10; ++area) EXPECT_EQ(dm->getAreaNum(area), 0);
    EXPECT_EQ(dm->getCharaNums(), std::vector<int>(20, -1));
    EXPECT_EQ(dm->getClaim(), -1);
    EXPECT_EQ(dm->getNorma(), 50);
    EXPECT_EQ(dm->getMaxCustomerNum(), 10);
    EXPECT_EQ(dm->getSceneryId(), 0);
    EXPECT_EQ(dm->getInteriorId(), 0);
    EXPECT_EQ(dm->getTotalUnitPrice(), 0);
    EXPECT_EQ(dm->getCurrentGirlId(), 0);
    EXPECT_FALSE(dm->getTutorialEndFlg());
    EXPECT_EQ(dm->getOpenCustomerNum(), 0);
    EXPECT_EQ(dm->getFormatCoinNum(), "50,000");
    // The master data was read by the constructor, and the load rebuilt the lists from it.
    EXPECT_EQ(dm->getCustomerNum(), 30);
    EXPECT_EQ(dm->getAreaName(9).empty(), false);
    EXPECT_EQ(dm->getTotalCustomerNum(), 0);
    EXPECT_EQ(dm->getShowStoryDate(24), 0);
}

TEST_F(DataManagerTest, TodayAndHourAreLocal) {
    EXPECT_EQ(dm->today(), 20260101);
    EXPECT_EQ(dm->hour(), 9);
    // The clock starts at 09:00 local time, so 15 hours more land exactly on midnight: the date
    // moves on and the hour reads 0, not 24.
    clock->advance(15 * 3600);
    EXPECT_EQ(dm->today(), 20260102);
    EXPECT_EQ(dm->hour(), 0);
}

TEST_F(DataManagerTest, StoryTable) {
    EXPECT_EQ(dm->getStoryfiles().size(), 25u);
    // The key is the story's index in the file table, 0 to 24. The path has to match with its
    // folder: "_robber.plist" alone gives -1, though the same file under claimplist/ is 23.
    struct Case {
        std::string path;
        int key;
    } cases[] = {
        {"claimplist/_menu_tutorial00.plist", 0},
        {"claimplist/_event_11.plist", 22},
        {"claimplist/_robber.plist", 23},
        {"claimplist/_strike.plist", 24},
        {"_robber.plist", -1},
        {"claimplist/_unknown.plist", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(dm->getStoryKey(c.path), c.key) << c.path;
    EXPECT_EQ(dm->getStoryFileName(2), "claimplist/_menu_00.plist");
    EXPECT_EQ(dm->getStoryName(24), "罢工");
}

TEST_F(DataManagerTest, StoryDateKeepsTheFirstSighting) {
    dm->setShowStoryDate(0);
    EXPECT_EQ(dm->getShowStoryDate(0), kStart);
    // Three days pass between the two calls, so a second call that wrote the date again would show
    // as kStart + 259200.
    clock->advance(86400 * 3);
    dm->setShowStoryDate(0);
    EXPECT_EQ(dm->getShowStoryDate(0), kStart);
    EXPECT_EQ(dm->getStartDate(), "2026/01/01");
    dm->setShowStoryDate(-1);  // an unknown scenario: nothing recorded, no crash
    // The table has 25 stories, so 25 is the first index past its end.
    dm->setShowStoryDate(25);
}

TEST_F(DataManagerTest, CustomerAccessors) {
    EXPECT_EQ(dm->getCustomerName(0), "工地大叔");
    EXPECT_NE(dm->getCustomerDetail(0).find('\n'), std::string::npos) << "backslash-n becomes a line break";
    EXPECT_EQ(dm->getCustomerDetail(0).find("\\n"), std::string::npos);
    EXPECT_EQ(dm->getCustomerStoreUrl(0), "market://details?id=");
    // The loop keeps the last customer that has a URL scheme, whichever id that is in the master
    // data. The -1 start lets the assertion stop the test before a missing id is used.
    int collabo = -1;
    for (int id = 0; id < dm->getCustomerNum(); ++id)
        if (!dm->getCustomerUrlScheme(id).empty()) collabo = id;
    ASSERT_GE(collabo, 0);
    EXPECT_EQ(dm->getCustomerStoreUrl(collabo), "market://details?id=" + dm->getCustomerUrlScheme(collabo));
    EXPECT_TRUE(dm->isLockCustomer(0));
    dm->setAreaNum(0, 1);
    EXPECT_FALSE(dm->isLockCustomer(0)) << "area 0 opened";
    EXPECT_EQ(dm->getAreaName(0), "牛肉饭");
    EXPECT_EQ(dm->getSceneryName(2).empty(), false);
    EXPECT_EQ(dm->getInteriorName(1).empty(), false);
    EXPECT_TRUE(dm->getCustomerName(999).empty()) << "out of the table: empty, no crash";
}

TEST_F(DataManagerTest, FirstTalkWithAGirlIsAFirstMeetingLine) {
    dm->loadGirlConfig();
    EXPECT_EQ(dm->getGirlName(), dm->getGirlName(0)) << "the current girl's table is girl 0's";
    auto girl = files().getValueMapFromFile("girlplist/_girl00.plist");
    // Collects the texts of one kind of talk from the plist. The file spells a line break as
    // backslash and n, so both characters are replaced here before the set is compared with what
    // the manager returns.
    auto textsOf = [&](const char* kind) {
        std::set<std::string> texts;
        for (const auto& t : girl.at(kind).asValueVector()) {
            std::string text = t.asValueMap().at("text").asString();
            Utils::strReplace(text, "\\n", "\n");
            texts.insert(text);
        }
        return texts;
    };
    EXPECT_FALSE(dm->isOpenedGirl(0));
    // The getter has a side effect: for a girl not yet opened it returns a "start" line and marks
    // her opened. The check for an unopened girl therefore has to come before this call, and the
    // next call draws from "default".
    Talk first = dm->getGirlDefaultTalk();
    EXPECT_TRUE(textsOf("start").count(first.text)) << first.text;
    EXPECT_TRUE(dm->isOpenedGirl(0));
    EXPECT_EQ(dm->getOpenedGirlNum(), 1);
    Talk second = dm->getGirlDefaultTalk();
    EXPECT_TRUE(textsOf("default").count(second.text)) << second.text;
    EXPECT_TRUE(textsOf("present").count(dm->getGirlPresentTalk().text));
    EXPECT_TRUE(textsOf("end").count(dm->getGirlEndTalk().text));
    // rfind with position 0 tests for a prefix: it yields 0 when the voice begins with
    // "girl00_default_".
    EXPECT_EQ(second.voice.rfind("girl00_default_", 0), 0u);
}

TEST_F(DataManagerTest, IntimacyPercent) {
    // The percentage depends on the level as well as the points: 150 points are capped at 100 on
    // level 0 but make 50 on level 1. Levels 14 and 20 both give 50 for 125000, so the requirement
    // is the same for the two. Reaching 100 percent does not raise the level by itself; that is
    // left to girlLvup.
    struct Case {
        int level, points, percent, levelAfter;
    } cases[] = {
        {0, 0, 0, 0},         {0, 99, 99, 0},       {0, 100, 100, 0},        {0, 150, 100, 0},
        {1, 150, 50, 1},      {5, 8099, 99, 5},     {14, 125000, 50, 14},    {20, 125000, 50, 14},
    };
    for (const auto& c : cases) {
        loadSave({{"_girlLv", Value(c.level)}, {"_intimacy", Value(c.points)}});
        EXPECT_EQ(dm->getGirlIntimacy(), c.percent) << c.level << " " << c.points;
        EXPECT_EQ(dm->getGirlLv(), c.levelAfter);
    }
}

TEST_F(DataManagerTest, LevelUpBringsTheNextGirl) {
    // Girl 14 is held back until 0 to 13 have all been met, and girls already met return once
    // nobody new is left. The met flags alone decide the allowed set here, since level, points and
    // current girl are the same in each run.
    struct Case {
        const char* name;
        ValueVector met;
        std::set<int> allowed;
    } cases[] = {
        {"girl 0 met: one of 1 to 13", flags({0}), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"0 to 12 met: 13", flags({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), {13}},
        {"0 to 13 met: 14", flags({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), {14}},
        {"all met: anyone", flags({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const auto& c : cases) {
        std::set<int> chosen;
        // The next girl is drawn at random, so sixty fixed seeds give varied yet repeatable draws.
        // The save is loaded again for each seed because girlLvup changes the level, the points
        // and the current girl.
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            director->getRandom().seed(seed);
            loadSave({{"_girlFlgs", Value(c.met)}, {"_girlLv", Value(2)}, {"_intimacy", Value(950)}, {"_girlId", Value(0)}});
            dm->girlLvup();
            EXPECT_EQ(dm->getGirlLv(), 3);
            EXPECT_EQ(dm->getGirlIntimacy(), 0);
            chosen.insert(dm->getCurrentGirlId());
        }
        // std::includes needs both ranges sorted, which std::set provides.
        EXPECT_TRUE(std::includes(c.allowed.begin(), c.allowed.end(), chosen.begin(), chosen.end())) << c.name;
        // Where several girls are allowed, at least two different ones must turn up in the sixty
        // draws, so a constant choice fails. With a single girl allowed, one is enough.
        EXPECT_GT(chosen.size(), c.allowed.size() > 1 ? 1u : 0u) << c.name;
    }
    EXPECT_FALSE(dm->getGirlName().empty()) << "the new girl's table is loaded";
}

TEST_F(DataManagerTest, CouponsAreCappedAtNine) {
    // Adding past the cap keeps what fits: 7 + 5 would be 12 and ends at 9.
    struct Case {
        int held, add, after;
    } cases[] = {{0, 1, 1}, {7, 2, 9}, {7, 5, 9}, {9, 1, 9}};
    for (const auto& c : cases) {
        loadSave({{"_couponNum", Value(c.held)}});
        dm->addCouponNum(c.add);
        EXPECT_EQ(dm->getCouponNum(), c.after);
    }
    // The last case left 9 coupons, so using one leaves 8.
    dm->subCouponNum();
    EXPECT_EQ(dm->getCouponNum(), 8);
}

TEST_F(DataManagerTest, MovieBonusAddsSavesAndAsksForARedraw) {
    finishTutorial();
    dm->receivedMovieBonus();
    EXPECT_EQ(dm->getCouponNum(), 1);
    EXPECT_TRUE(dm->getShowItemNumFlg());
    // The test never calls save() here, so the coupon can be in the file only because
    // receivedMovieBonus wrote it.
    EXPECT_EQ(readSave().at("_couponNum").asInt(), 1);
    dm->resetShowItemNumFlg();
    EXPECT_FALSE(dm->getShowItemNumFlg());
}

TEST_F(DataManagerTest, InterstitialGate) {
    EXPECT_FALSE(dm->getAdmobFlg()) << "never during the tutorial";
    finishTutorial();
    // The advances add up, so the gate is asked at 0, 0, 30, 60, 61 and 120 seconds. It opens at 0
    // and 61: exactly 60 seconds after the last yes is still too early. The refusals at 30 and 60
    // do not restart the wait, while the yes at 61 does, which leaves 120 only 59 seconds later.
    struct Step {
        int advance;
        bool allowed;
    } steps[] = {{0, true}, {0, false}, {30, false}, {30, false}, {1, true}, {59, false}};
    for (const auto& s : steps) {
        clock->advance(s.advance);
        EXPECT_EQ(dm->getAdmobFlg(), s.allowed) << clock->now() - kStart;
    }
}

TEST_F(DataManagerTest, DailyPropComparesLocalDates) {
    // Dates are stored as yyyymmdd integers, and today is 20260101. A stored date equal to today
    // or later refuses the prop, so a clock set back does not bring it again; 0 counts as long
    // ago.
    struct Case {
        int stored;
        bool available;
    } cases[] = {{0, true}, {20251231, true}, {20260101, false}, {20260102, false}};
    for (const auto& c : cases) {
        director->getUserDefault().setIntegerForKey("daily", c.stored);
        EXPECT_EQ(dm->ReFresh(), c.available) << c.stored;
        // Asking leaves the stored date as it was.
        EXPECT_EQ(dm->getDailyStamp(), c.stored);
    }
}

TEST_F(DataManagerTest, BackgroundTimeIsRecorded) {
    finishTutorial();
    clock->advance(42);
    // This takes the time from the clock, and save() then writes it, so the order of advance, set
    // and save matters for the value read back.
    dm->setGoodADTime();
    dm->save();
    EXPECT_EQ(readSave().at("_goodAdTime").asInt64(), kStart + 42);
}
