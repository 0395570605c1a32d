// The store list: the counts and banners of the sceneries and interiors reached, and the
// window or the notice a banner opens.
#include "HistoryFixture.h"
#include "Store.h"

namespace {
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Opens the history screen, switches it to the store page and checks the banners there against the
// dishes developed in the save. A banner is addressed by its index among the list's buttons,
// sceneries first and interiors after them, and the same order is used by the expected pictures
// and by the taps. Tapping a banner opens a window over the page, which each test closes again
// through the window's first menu item before going on. Windows are looked for only after the page
// has had time to settle.
constexpr const char* kLock = "history/collection_shop_listicon_lock.png";

class StoreListTest : public HistoryFixture {
protected:
    // Clears the recorded sounds at the end, so effect counts in a test start after the tap on the
    // tab. A failed ASSERT here leaves only this helper; the calling test still runs on.
    void launchStore(std::initializer_list<int> openedAreas) {
        launchHistory(saveWith({{"_areaNums", areasOpen(openedAreas)}}));
        auto* tab = find({History::kTagTabStore});
        ASSERT_NE(tab, nullptr);
        host->tap(centreOf(tab));
        ASSERT_NE(dynamic_cast<Store*>(page()), nullptr);
        audio().clear();
    }
    // Sceneries 0..2, then interiors 0..1.
    std::vector<engine::Button*> banners() const { return childrenOf<engine::Button>(list()); }
    std::vector<std::string> bannerPictures() const {
        std::vector<std::string> names;
        for (auto* b : banners()) names.push_back(b->getPictureName());
        return names;
    }
    // at() throws when the list has fewer banners than expected, which fails the test instead of
    // reading past the end.
    void tapBanner(size_t i) { host->tap(centreOf(banners().at(i))); }
};

// The pictures are listed in the order of banners(), with kLock standing where a scenery or
// interior is not yet reached.
struct StoreCase {
    std::vector<int> areas;
    const char* sceneries;
    const char* interiors;
    std::vector<std::string> pictures;
};

class StoreListCountTest : public StoreListTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreListCountTest, CountsAndBannersFollowTheDishesDeveloped) {
    const StoreCase& c = GetParam();
    // Builds ten dish levels, 1 for the areas of the case and 0 for the rest. The areas come as a
    // vector, which launchStore cannot take because it wants an initializer list.
    launchHistory(saveWith({{"_areaNums", [&] {
                                 std::vector<int> levels(10, 0);
                                 for (int a : c.areas) levels[static_cast<size_t>(a)] = 1;
                                 return array(levels);
                             }()}}));
    host->tap(centreOf(find({History::kTagTabStore})));
    EXPECT_THAT(textsIn(list()), Contains(c.sceneries));
    EXPECT_THAT(textsIn(list()), Contains(c.interiors));
    EXPECT_THAT(bannerPictures(), ElementsAreArray(c.pictures));
    EXPECT_THAT(missedLookups(), IsEmpty());
}

// The first scenery and the first interior count as reached even with no dish, hence 1/3 and 1/2.
// Percentages are cut, not rounded: 2 of 3 is 66.67 and shows as 66%. The last case leaves area 2
// undeveloped and still expects the second scenery, so a later area brings the earlier sceneries
// with it.
INSTANTIATE_TEST_SUITE_P(
    Shops, StoreListCountTest,
    ::testing::Values(
        StoreCase{{},
                  "1/3(33%)",
                  "1/2(50%)",
                  {"history/collection_shop_listicon_0.png", kLock, kLock, "history/collection_shop_listicon_in_0.png",
                   kLock}},
        StoreCase{{2},
                  "2/3(66%)",
                  "1/2(50%)",
                  {"history/collection_shop_listicon_0.png", "history/collection_shop_listicon_1.png", kLock,
                   "history/collection_shop_listicon_in_0.png", kLock}},
        StoreCase{{4, 7},
                  "3/3(100%)",
                  "2/2(100%)",
                  {"history/collection_shop_listicon_0.png", "history/collection_shop_listicon_1.png",
                   "history/collection_shop_listicon_2.png", "history/collection_shop_listicon_in_0.png",
                   "history/collection_shop_listicon_in_1.png"}}));

TEST_F(StoreListTest, SectionsAndBannersStandAtTheirPlaces) {
    launchStore({});
    EXPECT_THAT(textsIn(list()), Contains("选址"));
    EXPECT_THAT(textsIn(list()), Contains("装修"));
    // Banners stand 70 apart within a section; the step from 280 to 120 between the third and
    // fourth is where the second section begins.
    std::vector<engine::Vec2> at;
    for (auto* b : banners()) at.push_back(b->getPosition());
    EXPECT_THAT(at, ElementsAre(engine::Vec2(25, 420), engine::Vec2(25, 350), engine::Vec2(25, 280),
                                engine::Vec2(25, 120), engine::Vec2(25, 50)));
}

TEST_F(StoreListTest, ALockBannerOpensTheShortNotice) {
    launchStore({});
    // One locked banner from each section: index 1 is the second scenery, index 4 the second
    // interior. Each is opened and closed once, which makes the four button sounds counted at the
    // end.
    for (size_t locked : {size_t{1}, size_t{4}}) {
        tapBanner(locked);
        ASSERT_NE(window(), nullptr) << locked;
        EXPECT_EQ(windowSquare(window()), engine::Size(500, 300));
        EXPECT_THAT(textsIn(window()), ElementsAre("还不能重新装修", "再稍微增加可以点的菜品\n或许就能装修了！"));
        EXPECT_THAT(picturesIn(window()), IsEmpty());
        host->tap(centreOf(menuItemsIn(window()).front()));
        settle();
        EXPECT_EQ(window(), nullptr);
    }
    // Banner and close button each sounded.
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 4);
}

TEST_F(StoreListTest, AReachedBannerOpensTheWindowWithPictureNameAndDescription) {
    launchStore({2, 4});
    struct Case {
        size_t banner;
        std::string name, detail, picture;
    };
    // Banner 4 belongs to interior 1, because the three sceneries take indices 0 to 2 and the
    // interiors follow from 3.
    const Case cases[] = {
        {1, data()->getSceneryName(1), data()->getSceneryDetail(1), "history/collection_shop_icon_1.png"},
        {4, data()->getInteriorName(1), data()->getInteriorDetail(1), "history/collection_shop_icon_i_1.png"},
    };
    for (const Case& c : cases) {
        tapBanner(c.banner);
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(windowSquare(window()), engine::Size(500, 550));
        EXPECT_THAT(textsIn(window()), ElementsAre(c.name, c.detail));
        EXPECT_THAT(picturesIn(window()), ElementsAre(c.picture));
        auto close = menuItemsIn(window()).front();
        const engine::Vec2 cornerAt = close->getPosition();
        // 275 is half the window's height of 550, so the close button sits level with the top edge
        // of a window centred on the screen.
        EXPECT_FLOAT_EQ(cornerAt.y, director()->getVisibleSize().height / 2 + 275);
        host->tap(centreOf(close));
        settle();
        EXPECT_EQ(window(), nullptr);
    }
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(StoreListTest, ADraggedBannerOpensNothing) {
    launchStore({});
    const engine::Vec2 at = centreOf(banners().at(0));
    // Banner 0 is open to a plain tap, so the missing window comes from the 40 units of movement.
    host->swipe(at, {at.x, at.y - 40});
    settle();
    EXPECT_EQ(window(), nullptr);
}

}  // namespace
