// The story list: the two sections in the table's order, question marks for what was never
// seen, dated entries for what was, the counts, and replays over the history screen.
#include "Claim.h"
#include "HistoryFixture.h"
#include "Story.h"
#include "Utils.h"

namespace {
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// Opens the history screen on its story page with chosen first-seen times and checks the list,
// then replays a story from it. Seen stories are buttons titled with date and name, while unseen
// ones are plain texts, so the tests count the two kinds separately. Times are given per story
// index, where 0 means never seen, and they go into the save before the screen is launched. A
// replay appears as a window over the history screen and must leave the stored time alone.
constexpr int kStories = 25;
constexpr int64_t kDay = 86400;

class StoryListTest : public HistoryFixture {
protected:
    // The history screen on the story page, with first-shown times per story (0: never).
    void launchStories(const std::vector<int64_t>& shown) {
        std::vector<int64_t> dates = shown;
        // Pads a short list with zeros up to all 25 stories, so an empty list means that nothing
        // was seen.
        dates.resize(kStories, 0);
        launchHistory(saveWith({{"_showStoryDate", array(dates)}}));
        auto* tab = find({History::kTagTabStory});
        ASSERT_NE(tab, nullptr);
        host->tap(centreOf(tab));
        ASSERT_NE(dynamic_cast<Story*>(page()), nullptr);
        audio().clear();
    }
    std::vector<engine::Button*> entries() const { return childrenOf<engine::Button>(list()); }
    // The whole title has to match, date included; null when no seen entry carries it.
    engine::Button* entryTitled(const std::string& title) const {
        for (auto* b : entries())
            if (b->getTitleText() == title) return b;
        return nullptr;
    }
    int unseenCount() const {
        int n = 0;
        for (const auto& t : textsIn(list())) n += t == Story::kUnseen ? 1 : 0;
        return n;
    }
    static std::string entryTitle(int64_t when, int story) {
        return Utils::intToDate(when) + " " + DataManager::STORY_FILE_NAME[static_cast<size_t>(story)].name;
    }
    // Seen times for the given stories, a day apart from the fixture's morning.
    static std::vector<int64_t> seen(std::initializer_list<int> stories) {
        // Times rise in the order of the arguments: seen({0, 4}) gives story 0 the fixture's
        // morning, story 4 the next day and all others 0.
        std::vector<int64_t> dates(kStories, 0);
        int64_t when = kMorning;
        for (int k : stories) {
            dates[static_cast<size_t>(k)] = when;
            when += kDay;
        }
        return dates;
    }
    // Null both when no window is open and when the open window is not a story.
    Claim* player() const { return dynamic_cast<Claim*>(window()); }
};

TEST_F(StoryListTest, NothingSeenShowsQuestionMarksEverywhereAndZeroCounts) {
    launchStories({});
    EXPECT_EQ(unseenCount(), kStories);
    EXPECT_THAT(entries(), IsEmpty());
    EXPECT_THAT(textsIn(list()), Contains("0/11(0%)"));
    EXPECT_THAT(textsIn(list()), Contains("0/14(0%)"));
    EXPECT_THAT(textsIn(list()), Contains("剧情"));
    EXPECT_THAT(textsIn(list()), Contains("突发事件"));
    EXPECT_TRUE(logged("story num 25"));
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(StoryListTest, SeenStoriesCountInTheirOwnSectionTruncated) {
    // Five menu stories (0, 1 are the tutorial's) and seven incidents.
    launchStories(seen({0, 1, 4, 7, 10, 11, 13, 15, 17, 19, 23, 24}));
    // Stories 0 to 10 form the first section and 11 to 24 the second. Seen in the first are 0, 1,
    // 4, 7 and 10, and 5/11 = 45.45 is cut to 45%.
    EXPECT_THAT(textsIn(list()), Contains("5/11(45%)"));
    EXPECT_THAT(textsIn(list()), Contains("7/14(50%)"));
    EXPECT_EQ(entries().size(), 12u);
    EXPECT_EQ(unseenCount(), kStories - 12);
}

TEST_F(StoryListTest, ASeenEntryShowsTheDayItWasFirstSeenAndItsName) {
    launchStories(seen({0}));
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0]->getTitleText(), "2026/01/05 打工第一天 前篇");
    EXPECT_EQ(entries()[0]->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(entries()[0]->getPosition(), engine::Vec2(50, 1450 - 120));
}

TEST_F(StoryListTest, EntriesKeepTheTablesOrderWhateverTheDates) {
    // Story 3 seen long before story 2, the robbery before the first complaint.
    std::vector<int64_t> dates(kStories, 0);
    // Sorting by date would put story 3 before story 2 and story 23 before story 11, so these
    // dates tell the table's order from the order of time.
    dates[2] = kMorning + 30 * kDay;
    dates[3] = kMorning;
    dates[11] = kMorning + 10 * kDay;
    dates[23] = kMorning + kDay;
    launchStories(dates);
    struct Expect {
        int story;
        float y;
    };
    // Rows are 50 apart: from 120 below 1450 for story 0, story 2 comes to 120 + 2 * 50 = 220. The
    // second section starts at 750 for story 11, so story 23 lies at 750 + 12 * 50 = 1350.
    for (const Expect& e : {Expect{2, 1450 - 220}, Expect{3, 1450 - 270}, Expect{11, 1450 - 750},
                            Expect{23, 1450 - 1350}}) {
        auto* b = entryTitled(entryTitle(dates[static_cast<size_t>(e.story)], e.story));
        ASSERT_NE(b, nullptr) << "story " << e.story;
        EXPECT_FLOAT_EQ(b->getPositionY(), e.y) << "story " << e.story;
    }
}

TEST_F(StoryListTest, ATapOnASeenEntryReplaysItOverTheHistoryScreenAndKeepsItsDate) {
    const auto dates = seen({2});
    launchStories(dates);
    auto* entry = entries().at(0);
    host->tap(centreOf(entry));
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(logged("call showmedalwindow============"));
    EXPECT_GT(player()->getStepCount(), 0);
    host->wait(2.5);  // past a cut-in, if the scenario has one
    EXPECT_EQ(player()->getStep(), 1);
    EXPECT_NE(history(), nullptr);
    // A replay must not write the current time over the day the story was first seen.
    EXPECT_EQ(data()->getShowStoryDate(2), dates[2]);
    EXPECT_THAT(audio().effectsPlayed(), Not(Contains("bgm_se/btn.mp3")));

    // Played to its end, it leaves the list as it was.
    for (int i = 0; i < 100 && player(); ++i) {
        // The loop stops as soon as the player is gone; its limit of 100 taps keeps a story that
        // never ends from hanging the test.
        host->tap({320, 300});
        host->wait(0.1);
    }
    host->wait(3);
    EXPECT_EQ(player(), nullptr);
    EXPECT_EQ(data()->getShowStoryDate(2), dates[2]);
    EXPECT_NE(entryTitled(entryTitle(dates[2], 2)), nullptr);
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(StoryListTest, AnUnseenEntryIsNotTappable) {
    launchStories({});
    // This height is 10 above the base of story 0's row (1450 - 120), so the tap lands on its
    // question marks. Only y is converted from the list; x is already a screen coordinate.
    host->tap({120, list()->convertToWorldSpace({60, 1450 - 110}).y});
    EXPECT_EQ(window(), nullptr);
}

TEST_F(StoryListTest, ADragOverASeenEntryStartsNoReplay) {
    launchStories(seen({2}));
    auto* entry = entries().at(0);
    const engine::Vec2 at = centreOf(entry);
    // If the entry were scrolled out of view, the swipe would miss it and the test would pass
    // without proving anything.
    ASSERT_TRUE(scrollView()->getViewRectInWorld().containsPoint(at));
    host->swipe(at, {at.x, at.y + 30});
    settle();
    EXPECT_EQ(window(), nullptr);
}

}  // namespace
