// The history screen: its three pages under the tabs and arrows, the shared list frame, the
// back key.
#include <algorithm>

#include "Customer.h"
#include "Detail.h"
#include "Game.h"
#include "HistoryFixture.h"
#include "Store.h"
#include "Story.h"

namespace {
using ::testing::IsEmpty;

// Drives the history screen by its arrows, tabs, footer and back key, and checks which page stands
// on it afterwards. The page is told apart by its class, and the tab picture, arrows and button
// sounds are compared with it. Further tests measure where the list, the view and the panel lie
// between header and footer. The last ones leave the screen, with a router and without one.
class HistoryTest : public HistoryFixture {
protected:
    bool hasNextArrow() const { return find({History::kTagNextArrow}) != nullptr; }
    bool hasBackArrow() const { return find({History::kTagBackArrow}) != nullptr; }
    // A missing tab picture gives an empty string, so a comparison fails with a message instead of
    // reading through null.
    std::string tabPicture() const {
        auto* tab = find({History::kTagTabPicture});
        return tab ? tab->getPictureName() : std::string();
    }
    // The tag finds the arrow's menu and the tap goes to the one item inside it. A hidden arrow
    // yields no items, since childrenOf accepts null, and fails the size check.
    void tapArrow(int tag) {
        auto items = childrenOf<engine::MenuItem>(find({tag}));
        ASSERT_EQ(items.size(), 1u);
        host->tap(centreOf(items.front()));
    }
    // Unlike an arrow, a tab is tapped at the tagged node itself.
    void tapTab(int tag) {
        auto* tab = find({tag});
        ASSERT_NE(tab, nullptr);
        host->tap(centreOf(tab));
    }
    // The page list's kind by its class.
    int shownPage() const {
        // The numbers match those in the collection_tab pictures. With no page at all each cast
        // gives null and the result is -1.
        if (dynamic_cast<Customer*>(page())) return 0;
        if (dynamic_cast<Story*>(page())) return 1;
        if (dynamic_cast<Store*>(page())) return 2;
        return -1;
    }
    float top() const { return director()->getVisibleSize().height + director()->getVisibleOrigin().y; }
    // World y grows upward, so the list's top edge is its local point at full height. Measured in
    // world space, it takes in both the scroll offset and the position of the view.
    float listTopInWorld() const {
        return list()->convertToWorldSpace({0, list()->getContentSize().height}).y;
    }
};

TEST_F(HistoryTest, OpensOnTheCustomerPageWithOnlyTheRightArrow) {
    launchHistory();
    ASSERT_NE(history(), nullptr);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_TRUE(hasNextArrow());
    EXPECT_FALSE(hasBackArrow());
    EXPECT_EQ(tabPicture(), "history/collection_tab_0.png");
    EXPECT_EQ(audio().currentMusic(), "bgm_se/main.mp3");
    EXPECT_TRUE(logged("History"));
    // The footer in its history state: the history button is a plain picture.
    auto* footerHistory = find({History::kTagFooter, 232});
    ASSERT_NE(footerHistory, nullptr);
    EXPECT_EQ(footerHistory->getPictureName(), "menu/main_footer_history_0.png");
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(HistoryTest, ArrowsStepThroughThePagesAndShowOnlyWhereThereIsAPageToGoTo) {
    launchHistory();
    struct Step {
        int arrow;
        int page;
        bool next, back;
    };
    // Each row starts from the page the row before it left, so their order matters: 0 to 1 to 2,
    // then back to 1 and 0.
    const Step steps[] = {
        {History::kTagNextArrow, 1, true, true},
        {History::kTagNextArrow, 2, false, true},
        {History::kTagBackArrow, 1, true, true},
        {History::kTagBackArrow, 0, true, false},
    };
    int sounds = 0;
    for (const Step& s : steps) {
        tapArrow(s.arrow);
        EXPECT_EQ(shownPage(), s.page);
        EXPECT_EQ(hasNextArrow(), s.next) << "page " << s.page;
        EXPECT_EQ(hasBackArrow(), s.back) << "page " << s.page;
        EXPECT_EQ(tabPicture(), "history/collection_tab_" + std::to_string(s.page) + ".png");
        // The expected count rises with each tap, so a missing or doubled sound shows at the step
        // that caused it.
        EXPECT_EQ(effectCount("bgm_se/btn.mp3"), ++sounds);
    }
    // Pages change inside the one layer; the scene gains no further child.
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(HistoryTest, TabsChooseTheirPageAndSetTheArrows) {
    launchHistory();
    // Goes from the first page straight to the last, which the arrows cannot do in one step.
    tapTab(History::kTagTabStore);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_FALSE(hasNextArrow());
    EXPECT_TRUE(hasBackArrow());
    tapTab(History::kTagTabStory);
    EXPECT_EQ(shownPage(), 1);
    EXPECT_TRUE(hasNextArrow());
    EXPECT_TRUE(hasBackArrow());
    tapTab(History::kTagTabCustomer);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(tabPicture(), "history/collection_tab_0.png");
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 3);
}

TEST_F(HistoryTest, TheShownPagesTabRebuildsItFromTheTopWithTheButtonSound) {
    launchHistory();
    tapTab(History::kTagTabStory);
    // Held, so that the new page cannot be given the old one's address.
    engine::RefPtr<engine::Node> before = page();
    // Taken before the swipe as the position a freshly built page must return to.
    const float atTop = scrollView()->getInnerContainerPosition().y;
    host->swipe({320, 400}, {320, 700});
    settle();
    // Makes sure the list really moved; otherwise the check for a return to the top would pass
    // without proving anything.
    ASSERT_GT(scrollView()->getInnerContainerPosition().y, atTop + 100);

    tapTab(History::kTagTabStory);
    EXPECT_NE(page(), before.get());
    // The old page is off the screen, yet still readable here because the RefPtr holds it.
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(shownPage(), 1);
    EXPECT_FLOAT_EQ(scrollView()->getInnerContainerPosition().y, atTop);
    // One sound for each of the two tab taps; the swipe adds none.
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 2);
    EXPECT_EQ(childrenOf<Story>(history()).size(), 1u);
}

TEST_F(HistoryTest, EveryListStartsWithItsTopAtTheHeaderLineAndAShortOneKeepsItThere) {
    launchHistory();
    for (int tag : {History::kTagTabCustomer, History::kTagTabStory, History::kTagTabStore}) {
        tapTab(tag);
        EXPECT_FLOAT_EQ(listTopInWorld(), top() - 250) << "tab " << tag;
    }
    // The store list (560) is shorter than the view: it stands at the top with room below,
    // and the view is raised by the difference.
    const float viewHeight = scrollView()->getViewSize().height;
    ASSERT_LT(list()->getContentSize().height, viewHeight);
    // With a visible height of 1136 the view is 1136 - 163 - 250 = 723 high, so a list of 560
    // raises it by 163.
    EXPECT_FLOAT_EQ(scrollView()->getPositionY(), top() - 250 + viewHeight - list()->getContentSize().height);
    // Swiping a list shorter than its view must leave its top where it was.
    host->swipe({320, 700}, {320, 400});
    settle();
    EXPECT_FLOAT_EQ(listTopInWorld(), top() - 250);
}

TEST_F(HistoryTest, ThePanelAndTheViewFillTheRoomBetweenHeaderAndFooter) {
    launchHistory();
    const float h = director()->getVisibleSize().height;
    // 163 is left free at the bottom and 250 at the top. The panel of the first page has the same
    // height as the view.
    EXPECT_FLOAT_EQ(scrollView()->getViewSize().height, h - 163 - 250);
    EXPECT_FLOAT_EQ(scrollView()->getViewSize().width, 440);
    auto* panel = page()->getChildByTag(HistoryBase::kTagPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, h - 163 - 250);
    tapTab(History::kTagTabStore);
    // The store page's panel has a fixed height of 550 that does not follow the screen.
    EXPECT_FLOAT_EQ(page()->getChildByTag(HistoryBase::kTagPanel)->getContentSize().height, 550);
}

TEST_F(HistoryTest, TheBackKeyGoesToTheShopFloor) {
    launchHistory();
    host->keyBack();
    host->frames(2);
    EXPECT_NE(dynamic_cast<Game*>(layer()), nullptr);
    EXPECT_TRUE(logged("key " + std::to_string(static_cast<int>(engine::KeyCode::Back))));
}

// A screen built alone, without a router, works; asked to change it stays and says why.
TEST_F(HistoryTest, WithoutARouterTheBackKeyAndTheFooterStayOnTheHistory) {
    // No router is passed to createScene here, unlike in launchHistory.
    launch([] { return GameScreen::createScene<History>(); }, finishedTutorialSave());
    ASSERT_NE(history(), nullptr);
    host->keyBack();
    host->frames(2);
    EXPECT_NE(history(), nullptr) << "the back key";
    auto* statistics = childrenOf<engine::MenuItem>(find({History::kTagFooter, 233})).at(0);
    host->tap(centreOf(statistics));
    host->frames(2);
    EXPECT_NE(history(), nullptr) << "the footer";
    const auto unrouted = std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
        // Matches only lines that begin with these words, not ones that contain them further on.
        return line.rfind("no router is wired", 0) == 0;
    });
    EXPECT_EQ(unrouted, 2) << "one line for each change asked for";
}

TEST_F(HistoryTest, TheFooterLeadsToTheStatisticsAndBackToAHistoryOnItsFirstPage) {
    launchHistory();
    // Leaves the first page before going away, so that coming back to page 0 shows a new start and
    // not a page that never changed.
    host->tap(centreOf(find({History::kTagTabStore})));
    // Looks the footer up anew on each call, because the layer is replaced between the two taps.
    // The statistics screen carries its footer under the same tag. There 232 holds a tappable
    // item, while on the history screen it is a plain picture.
    auto footerItem = [this](int tag) { return childrenOf<engine::MenuItem>(find({History::kTagFooter, tag})).at(0); };
    host->tap(centreOf(footerItem(233)));
    host->frames(2);
    ASSERT_NE(dynamic_cast<Detail*>(layer()), nullptr);
    host->tap(centreOf(footerItem(232)));
    host->frames(2);
    ASSERT_NE(history(), nullptr);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_THAT(missedLookups(), IsEmpty());
}

}  // namespace
