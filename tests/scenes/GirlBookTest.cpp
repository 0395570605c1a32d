// The girl book: met girls as icons that open their page, the others shaded, the count,
// the page window, and the ways back to the girl screen.
#include <cstdio>

#include "GirlFixture.h"
#include "TextOnPicture.h"
#include "engine/Button.h"

namespace {

// The format must take exactly one int. With %02d, girl 3 becomes 03 in the file name. A result
// longer than 63 characters would be cut off, not overflow.
std::string icon(const char* format, int girl) {
    char name[64];
    std::snprintf(name, sizeof name, format, girl);
    return name;
}

}  // namespace

class GirlBookTest : public GirlFixture {
protected:
    // The icons are children of the scrolled list, tagged from kTagIcon upwards by girl number.
    // Without a book or a list the answer is null, so a test fails cleanly instead of crashing.
    engine::Node* iconOf(int girl) const {
        auto* list = book() ? book()->getList() : nullptr;
        return list ? list->getChildByTag(GirlBook::kTagIcon + girl) : nullptr;
    }
    engine::Node* window() const { return find({GirlBook::kTagWindow}); }
    // Builds a save with 15 flags, one per girl, all false except the girls named. The numbers
    // index the vector directly, so they must lie between 0 and 14.
    static engine::ValueMap saveWithMet(std::initializer_list<int> met) {
        engine::ValueMap m = finishedTutorialSave();
        m["_spStartNum"] = 1;
        engine::ValueVector flags(15, engine::Value(false));
        for (int g : met) flags[g] = engine::Value(true);
        m["_girlFlgs"] = flags;
        return m;
    }
};

// The girls met and the text the count must then show.
struct CountCase {
    std::vector<int> met;
    const char* count;
};

class GirlBookCountTest : public GirlBookTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(GirlBookCountTest, MetGirlsAreButtonsTheOthersShadedAndTheCountTruncates) {
    // The helper takes a braced list while the parameter is a vector, so the save starts with
    // nobody met and the flags are set in place. This has to happen before the launch, which reads
    // the save.
    engine::ValueMap save = saveWithMet({});
    auto& flags = save["_girlFlgs"].asValueVector();
    for (int g : GetParam().met) flags[g] = engine::Value(true);
    launchBook(save);
    ASSERT_NE(book(), nullptr);
    EXPECT_EQ(text({GirlBook::kTagTitle}), "老婆们的情报");
    EXPECT_EQ(text({GirlBook::kTagCount}), GetParam().count);

    for (int g = 0; g < GirlBook::kGirlCount; ++g) {
        SCOPED_TRACE(g);
        auto* node = iconOf(g);
        ASSERT_NE(node, nullptr);
        // Three columns filled row by row, 150 apart both ways. Girl 7 is in column 1 of row 2, so
        // she sits at 120 + 150 = 270 and 720 - 300 = 420.
        EXPECT_EQ(node->getPosition(), engine::Vec2(120.f + 150.f * static_cast<float>(g % 3),
                                                    720.f - 150.f * static_cast<float>(g / 3)));
        const bool met = data()->isOpenedGirl(g);
        // Checks both directions: a met girl has to be a button, and one not yet met must not be.
        EXPECT_EQ(dynamic_cast<engine::Button*>(node) != nullptr, met);
        EXPECT_EQ(node->getPictureName(),
                  icon(met ? "girlbook/sp_girl_list_icon_%02d.png" : "girlbook/sp_girl_list_icon_%02d_s.png", g));
    }
}

// Nobody, some and everybody. Seven of fifteen is 46.67 percent, which would show as 47 if it were
// rounded; the two ends give exactly 0 and 100.
INSTANTIATE_TEST_SUITE_P(Met, GirlBookCountTest,
                         ::testing::Values(CountCase{{}, "0/15(0%)"}, CountCase{{0, 1, 2, 3, 4, 5, 6}, "7/15(46%)"},
                                           CountCase{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                                                     "15/15(100%)"}));

TEST_F(GirlBookTest, BuildsItsBackdropListAndFooter) {
    launchBook(saveWithMet({0}));
    for (int tag : {0, 1, 2, 4, 12, 13, 72, 247}) EXPECT_NE(find({tag}), nullptr) << "tag " << tag;
    EXPECT_TRUE(logged("Girlbook"));
    // An empty name means that no music was started since launch.
    EXPECT_EQ(audio().currentMusic(), "") << "no music of its own";
}

TEST_F(GirlBookTest, AShadedIconOpensNothing) {
    launchBook(saveWithMet({}));
    tapNode(iconOf(0));
    EXPECT_EQ(window(), nullptr);
    // No button sound either, so the tap was not accepted at all.
    EXPECT_EQ(effects("bgm_se/btn.mp3"), 0);
}

TEST_F(GirlBookTest, AMetGirlsIconOpensHerPage) {
    launchBook(saveWithMet({3}));
    tapNode(iconOf(3));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(effects("bgm_se/btn.mp3"), 1);
    // Three pictures carry the girl's number, so these show that it is her page and not merely a
    // page.
    for (const char* format : {"girlbook/sp_girl_list_%02d.png", "girlbook/sp_girl_list_%02d_0.png",
                               "girlbook/sp_girl_list_%02d_1.png"})
        EXPECT_NE(findPicture(window(), icon(format, 3)), nullptr) << format;
    EXPECT_NE(findPicture(window(), "girlbook/sp_girl_list_bg.png"), nullptr);
    EXPECT_NE(findPicture(window(), "girlbook/sp_girl_list_balloon.png"), nullptr);
    // Collects the labels in child order and compares the whole list, so an extra label or a
    // swapped name and text would fail as well.
    std::vector<std::string> texts;
    for (const auto& c : window()->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(c.get())) texts.push_back(l->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{data()->getGirlName(3), data()->getGirlBookText(3)}));

    tapNode(findPicture(window(), "common/window_x.png"));
    // The window takes a moment to close, so it is looked for only after a short wait.
    host->wait(0.25);
    EXPECT_EQ(window(), nullptr);
    // One sound for opening and one for closing.
    EXPECT_EQ(effects("bgm_se/btn.mp3"), 2);
    EXPECT_NE(book(), nullptr) << "still the book";
}

TEST_F(GirlBookTest, ADragOfFivePointsOrMoreOverAnIconOpensNothing) {
    // A finger movement in points along y, and whether the release still counts as a tap.
    struct Case {
        float fingerMove;
        bool opens;
    };
    launchBook(saveWithMet({4}));
    auto* view = book()->getScrollView();
    ASSERT_NE(view, nullptr);
    // Half-way, so the list follows the finger either way.
    view->setContentOffset({0, view->minContainerOffset().y / 2});
    host->frames(1);
    int windows = 0;
    // Tries both sides of the limit in both directions: a move of exactly 5 is already a drag, 4.9
    // is still a tap.
    for (const Case& c : {Case{5, false}, Case{-5, false}, Case{4.9f, true}, Case{-4.9f, true}}) {
        SCOPED_TRACE(c.fingerMove);
        // Worked out anew for each case, because the drags before may have moved the list and the
        // icon with it.
        const engine::Vec2 at = centreOf(iconOf(4));
        host->touchDown(at);
        // A frame between touch down, move and release lets the list take in each step by itself.
        host->frames(1);
        host->touchMove(at + engine::Vec2(0, c.fingerMove));
        host->frames(1);
        host->touchUp(at + engine::Vec2(0, c.fingerMove));
        host->frames(1);
        EXPECT_EQ(window() != nullptr, c.opens);
        if (window()) {
            ++windows;
            // Taken away directly, without the close button, so that it does not cover the icon in
            // the next case.
            window()->removeFromParent();
        }
        host->wait(1);  // the list settles
    }
    EXPECT_EQ(windows, 2);
}

class GirlBookWayBackTest : public GirlBookTest, public ::testing::WithParamInterface<bool> {};

// Both ways back share the checks; the parameter picks the back key (true) or the close button
// (false).
TEST_P(GirlBookWayBackTest, LeadsToTheGirlScreen) {
    const bool byKey = GetParam();
    launchBook(saveWithMet({0}));
    if (byKey) {
        host->keyBack();
    } else {
        auto* menu = find({GirlBook::kTagCloseButton});
        ASSERT_NE(menu, nullptr);
        tapNode(menu->getChildren().front().get());
    }
    host->frames(1);
    EXPECT_NE(girl(), nullptr);
    // The close button sounds once, while the back key is silent.
    EXPECT_EQ(effects("bgm_se/btn.mp3"), byKey ? 0 : 1);
    EXPECT_EQ(find({Girl::kTagBalloon}), nullptr) << "coming back is no greeting";
}

// Gives the cases readable names in the test report in place of bare indices.
INSTANTIATE_TEST_SUITE_P(CloseButtonAndBackKey, GirlBookWayBackTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "BackKey" : "CloseButton"; });

TEST_F(GirlBookTest, ARewardThatArrivesWhileTheBookIsShownIsLost) {
    launchBook(saveWithMet({0}));
    director()->getEventDispatcher().dispatchCustomEvent("BDOK");
    // The deposit is still 500 after the event, so nothing took the reward while the book was on
    // the stage.
    EXPECT_EQ(data()->getDeposit(), Money(500));
}

TEST_F(GirlBookTest, EveryBookTextSitsInsideItsBalloon) {
    launchBook(saveWithMet({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    for (int g = 0; g < DataManager::kGirlCount; ++g) {
        // Opened by a direct call, so girls whose icons lie outside the visible part of the list
        // need no scrolling.
        book()->showWindow(g);
        ASSERT_NE(window(), nullptr);
        const auto* balloon = dynamic_cast<const engine::Sprite*>(findPicture(window(), "girlbook/sp_girl_list_balloon.png"));
        ASSERT_NE(balloon, nullptr);
        const engine::Label* text = nullptr;
        // The window holds the name label too, so the book text is recognised by its content.
        for (const auto& c : window()->getChildren())
            if (auto* l = dynamic_cast<const engine::Label*>(c.get()); l && l->getString() == data()->getGirlBookText(g))
                text = l;
        ASSERT_NE(text, nullptr) << g;
        // The result lists the parts of the text that leave the balloon, so an empty list is a
        // pass and a failure prints what sticks out.
        EXPECT_EQ(textonpicture::textOffPicture(*text, *balloon), std::vector<std::string>{}) << "girl " << g;
        EXPECT_GE(textonpicture::contrastBehind(*text, *balloon), 4.5) << "girl " << g;
        // Removed before the next round; otherwise the lookup by tag could find the page of the
        // girl before.
        book()->removeChildByTag(GirlBook::kTagWindow);
    }
}
