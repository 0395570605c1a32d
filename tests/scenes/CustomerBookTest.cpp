// The customer book: the count of kinds met, the icons with their rare and lock marks, and
// the two windows a tap opens.
#include "Customer.h"
#include "HistoryFixture.h"

namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CustomerBookTest : public HistoryFixture {
protected:
    // In the order they were added to the list, which the tests rely on: icon i belongs to kind i.
    std::vector<engine::Button*> icons() const { return childrenOf<engine::Button>(list()); }
    // The count is the text with a slash in it, as in "1/3(33%)". Without one the result is empty.
    std::string achievement() const {
        for (const auto& text : textsIn(list()))
            if (text.find('/') != std::string::npos) return text;
        return {};
    }
    // Sprites drawn over icon i (same place), in the order they were added.
    std::vector<std::string> overlaysOf(int i) const {
        std::vector<std::string> names;
        // A mark belongs to an icon when both have exactly the same position, so a mark shifted by
        // even a point would not be found.
        const engine::Vec2 at = icons().at(static_cast<size_t>(i))->getPosition();
        for (auto* sprite : childrenOf<engine::Sprite>(list()))
            if (sprite->getPosition() == at) names.push_back(sprite->getPictureName());
        return names;
    }
    void tapIcon(int i) { host->tap(centreOf(icons().at(static_cast<size_t>(i)))); }
    // Compares whole texts, so asking for an empty string finds a label that is there but blank.
    bool windowShows(const std::string& text) const {
        for (const auto& t : textsIn(window()))
            if (t == text) return true;
        return false;
    }
    std::string windowPicture() const {
        auto names = picturesIn(window());
        return names.empty() ? std::string() : names.front();
    }

    // Three kinds: 0 rare and needing area 1 (never opened), 1 plain with rarity 0, 2 a
    // partner app's customer; area 0 is open, so 1 and 2 can come.
    void launchThreeKinds(std::vector<bool> met = {false, false, false}) {
        // Each kind is given as rarity, the area it needs and the partner's id, which is empty for
        // the shop's own customers.
        launchHistoryWithKinds({{5, 1, ""}, {0, 0, ""}, {4, 0, "com.example.partner"}},
                               saveWith({{"_customerBook", array(met)}, {"_areaNums", areasOpen({0})}}));
    }
};

struct CountCase {
    std::vector<bool> met;
    const char* shown;
};

class CustomerBookCountTest : public CustomerBookTest, public ::testing::WithParamInterface<CountCase> {};

// The percentage drops its fraction: two of three is 66.67 and shows as 66%.
TEST_P(CustomerBookCountTest, TheCountOfKindsMetIsTruncated) {
    launchThreeKinds(GetParam().met);
    EXPECT_EQ(achievement(), GetParam().shown);
    // The last label is only a start value so that the pointer is never null; the loop then picks
    // the label with the expected text.
    auto* label = childrenOf<engine::Label>(list()).back();
    for (auto* l : childrenOf<engine::Label>(list()))
        if (l->getString() == GetParam().shown) label = l;
    // Anchored at its right edge, so a longer count grows to the left and still ends at x 400.
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(1, 0));
    EXPECT_EQ(label->getPosition(), engine::Vec2(400, list()->getContentSize().height - 70));
}

INSTANTIATE_TEST_SUITE_P(Met, CustomerBookCountTest,
                         ::testing::Values(CountCase{{false, false, false}, "0/3(0%)"},
                                           CountCase{{false, true, false}, "1/3(33%)"},
                                           CountCase{{true, false, true}, "2/3(66%)"},
                                           CountCase{{true, true, true}, "3/3(100%)"}));

TEST_F(CustomerBookTest, TheShippedBookCountsEveryKindInTheMasterData) {
    launchHistory();
    // Taken from the loaded data, so the test still holds when kinds are added.
    const int total = data()->getCustomerNum();
    EXPECT_EQ(achievement(), "0/" + std::to_string(total) + "(0%)");
    EXPECT_EQ(static_cast<int>(icons().size()), total);
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(CustomerBookTest, WithEveryKindMetTheBookIsComplete) {
    // A longer list than the table is cut to it on load: every kind met.
    launchHistory(saveWith({{"_customerBook", array(std::vector<bool>(100, true))}}));
    const int total = data()->getCustomerNum();
    EXPECT_EQ(achievement(), std::to_string(total) + "/" + std::to_string(total) + "(100%)");
    for (int i = 0; i < total; ++i) {
        char name[64];
        // A kind already met has the plain icon name, without the "_s" that an unmet one carries:
        // kind 3 is "history/collection_mob_listicon_03.png".
        std::snprintf(name, sizeof name, "history/collection_mob_listicon_%02d.png", i);
        EXPECT_EQ(icons()[static_cast<size_t>(i)]->getPictureName(), name);
    }
    EXPECT_THAT(missedLookups(), IsEmpty());
}

// Every shipped name and description stands inside the window, the description in at most four
// lines, the name clear above it.
TEST_F(CustomerBookTest, EveryShippedKindsWindowTextFitsTheWindow) {
    // All kinds have to be met, since a kind not met may show question marks instead of its own
    // name and description.
    launchHistory(saveWith({{"_customerBook", array(std::vector<bool>(100, true))}}));
    auto* book = dynamic_cast<Customer*>(page());
    ASSERT_NE(book, nullptr);
    for (int i = 0; i < data()->getCustomerNum(); ++i) {
        // Opens the window directly, so no scrolling or tapping is needed for icons out of view.
        book->showCustomerWindow(i);
        ASSERT_NE(window(), nullptr);
        const engine::Label *name = nullptr, *detail = nullptr;
        for (auto* l : childrenOf<engine::Label>(window())) {
            if (l->getString() == data()->getCustomerName(i)) name = l;
            if (l->getString() == data()->getCustomerDetail(i)) detail = l;
        }
        ASSERT_TRUE(name && detail) << i;
        // The window is 550 points square around the centre (320, 568), so it reaches from 45 to
        // 595 across and from 293 to 843 upwards. Two opposite corners inside it are enough to
        // hold the whole text box.
        const engine::Rect square(320 - 275, 568 - 275, 550, 550);
        for (const auto* l : {name, detail}) {
            const engine::Rect box = l->getBoundingBox();
            EXPECT_TRUE(square.containsPoint({box.getMinX(), box.getMinY()}) &&
                        square.containsPoint({box.getMaxX(), box.getMaxY()}))
                << i << ": " << l->getString();
        }
        EXPECT_LE(detail->getLineCount(), 4u) << i << ": " << detail->getString();
        // Y grows upwards, so the top of the description must stay under the bottom of the name.
        EXPECT_LT(detail->getBoundingBox().getMaxY(), name->getBoundingBox().getMinY()) << i;
        // Taken away at once rather than through its close button, so the next round finds its own
        // window and not one still shrinking.
        page()->getParent()->removeChildByTag(History::kTagWindow);
    }
}

TEST_F(CustomerBookTest, EveryIconCanBeScrolledIntoViewAndTapped) {
    launchHistory(saveWith({{"_areaNums", areasOpen({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})}}));
    // Dragging upwards moves the list up and brings its lower rows into view. The second swipe
    // covers what the first leaves, and settle lets the list come to rest before positions are
    // read.
    host->swipe({320, 300}, {320, 1000}, 0.5);
    host->swipe({320, 300}, {320, 1000}, 0.5);
    settle();
    auto* last = icons().back();
    const engine::Rect view = scrollView()->getViewRectInWorld();
    EXPECT_TRUE(view.containsPoint(centreOf(last)));
    host->tap(centreOf(last));
    EXPECT_NE(window(), nullptr);
}

// Thirty kinds make ten rows; scrolled to the end, the whole last row is in view, not half.
TEST_F(CustomerBookTest, ScrolledToTheEndTheLastRowIsSeenWhole) {
    launchHistoryWithKinds(std::vector<Kind>(30, Kind{0, 0, ""}), saveWith({}));
    for (int i = 0; i < 4; ++i) host->swipe({320, 300}, {320, 1000}, 0.5);
    settle();
    const engine::Rect view = scrollView()->getViewRectInWorld();
    auto all = icons();
    ASSERT_EQ(all.size(), 30u);
    // Icons 27 to 29 make up the tenth row. The lower left and upper right corners of each are
    // checked, as a centre in view would also pass for a row cut in half.
    for (size_t i = 27; i < 30; ++i) {
        const auto& s = all[i]->getContentSize();
        EXPECT_TRUE(view.containsPoint(all[i]->convertToWorldSpace({0, 0}))) << i;
        EXPECT_TRUE(view.containsPoint(all[i]->convertToWorldSpace({s.width, s.height}))) << i;
    }
}

TEST_F(CustomerBookTest, IconsStandInRowsOfThreeFromTheTop) {
    launchThreeKinds();
    const float listH = list()->getContentSize().height;
    std::vector<engine::Vec2> at;
    for (auto* icon : icons()) at.push_back(icon->getPosition());
    // Columns stand 120 points apart from x 100, and the first row lies 130 below the top of the
    // list.
    EXPECT_THAT(at, ElementsAre(engine::Vec2(100, listH - 130), engine::Vec2(220, listH - 130),
                                engine::Vec2(340, listH - 130)));
    EXPECT_EQ(icons()[0]->getPictureName(), "history/collection_mob_listicon_00_s.png");
}

TEST_F(CustomerBookTest, ARareLockedKindShowsBothMarksAndOpensTheLockNotice) {
    launchThreeKinds();
    // Kind 0 has rarity 5 and needs an area that is not open, so it gets both marks, the rare one
    // added first. Kind 1 is the contrast: rarity 0, open area, no mark.
    EXPECT_THAT(overlaysOf(0),
                ElementsAre("history/collection_mob_listicon_r.png", "history/collection_mob_listicon_lock.png"));
    EXPECT_THAT(overlaysOf(1), IsEmpty());
    tapIcon(0);
    ASSERT_NE(window(), nullptr);
    // The size tells the lock notice from the customer window, which is 550 by 550.
    EXPECT_EQ(windowSquare(window()), engine::Size(500, 300));
    EXPECT_TRUE(windowShows("还没有遇见过"));
    EXPECT_TRUE(windowShows("再稍微增加可以点的菜品或许就会到店里来了！"));
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 1);
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(CustomerBookTest, AKindNotMetShowsItsSilhouetteAndQuestionMarks) {
    launchThreeKinds();
    tapIcon(1);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(windowSquare(window()), engine::Size(550, 550));
    EXPECT_EQ(windowPicture(), "mob/mob_01_secret.png");
    EXPECT_TRUE(windowShows("????"));
    EXPECT_TRUE(windowShows("????????"));
    // The real name must not leak out before the customer has been met.
    EXPECT_FALSE(windowShows("客人1"));
    // Rarity 0: the star label is there and empty.
    EXPECT_TRUE(windowShows(""));
    EXPECT_EQ(menuItemsIn(window()).size(), 1u);  // only the close button
}

TEST_F(CustomerBookTest, APartnersKindNotMetShowsItsNameAndTheirPicture) {
    launchThreeKinds();
    tapIcon(2);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(windowPicture(), "mob/mob_02_secret.png");
    // Unlike the shop's own customers, a partner's kind shows its name, description and stars
    // before it is met. Only the picture remains a silhouette.
    EXPECT_TRUE(windowShows("客人2"));
    EXPECT_TRUE(windowShows("说明2"));
    EXPECT_TRUE(windowShows("★★★★"));
    auto items = menuItemsIn(window());
    ASSERT_EQ(items.size(), 2u);
    // The close button comes first among the items, so the partner's picture is the second.
    EXPECT_EQ(items[1]->getPictureName(), "history/collection_mob_ad_mob_02.png");
    // Its tap only hears the partner's link and id.
    host->tap(centreOf(items[1]));
    EXPECT_TRUE(logged("collabo market://details?id=com.example.partner com.example.partner"));
    EXPECT_NE(window(), nullptr);
}

TEST_F(CustomerBookTest, AKindMetShowsItsPictureNameAndStars) {
    // The same kind as in the silhouette test, now marked as met, so only that flag explains the
    // different picture and texts.
    launchThreeKinds({false, true, false});
    tapIcon(1);
    EXPECT_EQ(windowPicture(), "mob/mob_01.png");
    EXPECT_TRUE(windowShows("客人1"));
    EXPECT_TRUE(windowShows("说明1"));
}

TEST_F(CustomerBookTest, TheCloseButtonShrinksTheWindowAwayWithTheButtonSound) {
    launchThreeKinds();
    tapIcon(1);
    ASSERT_NE(window(), nullptr);
    host->tap(centreOf(menuItemsIn(window()).front()));
    // One sound for opening the window and one for closing it.
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 2);
    settle();
    EXPECT_EQ(window(), nullptr);
}

TEST_F(CustomerBookTest, ADragOverAnIconScrollsAndOpensNothing) {
    launchHistory(saveWith({{"_areaNums", areasOpen({0})}}));
    auto* icon = icons().at(4);
    const engine::Vec2 at = centreOf(icon);
    // Forty points is far enough to count as a drag, so the icon under the finger must stay
    // silent.
    host->swipe(at, {at.x, at.y + 40});
    settle();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 0);

    // A wobble of less than 5 points still counts as a tap.
    const engine::Vec2 now = centreOf(icon);
    // The centre was measured again after the drag, because the list may have moved the icon away
    // from where it was.
    host->swipe(now, {now.x, now.y + 3});
    EXPECT_NE(window(), nullptr);
}

}  // namespace
