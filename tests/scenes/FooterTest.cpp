// The footer in its four variants, dish washing, the item window, and the way back to the
// shop floor from the other screens.
#include "Detail.h"
#include <functional>

#include "GameTestFixture.h"
#include "History.h"
#include "Setting.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace {

// A screen of another kind: a plain layer holding a footer of the given variant.
engine::RefPtr<engine::Scene> screenWithFooter(UI::CurrentScene variant, const ScreenRouter& router) {
    // The callback holds the router by reference, so the router handed in has to outlive the layer
    // whose buttons call it.
    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    UI::addTo(layer.get(), variant, [&router](ScreenName name) { router.go(name); });
    scene->addChild(layer.get());
    return scene;
}

// One expected footer entry. The test turns slot into a left edge of 640 - slot * picture width,
// so a picture 100 wide in slot 3 starts at 340 and one in slot 1 ends flush with the right edge.
// Slot 0 is a special case at x 0, since the formula would put it at 640.
struct Slot {
    int tag;
    bool button;          // a menu holding one item, or a plain picture
    const char* picture;
    int slot;             // counted from the right edge; 0: at the left edge
};

struct Variant {
    const char* name;
    UI::CurrentScene scene;
    std::vector<Slot> slots;
};

// What changes between the variants: the entry of the screen being shown turns from a button into
// a plain picture (232 in history, 233 in statistics), while 231 stays a button throughout and
// only swaps its picture. 235 is a button on the shop floor alone. 234 is the same in all four.
const std::vector<Variant> kVariants{
    {"shop floor", UI::kSceneGame,
     {{231, true, "menu/main_footer_sara_0.png", 3},
      {232, true, "menu/main_footer_history_1.png", 4},
      {233, true, "menu/main_footer_meisai_1.png", 2},
      {234, true, "menu/main_footer_set_1.png", 1},
      {235, true, "menu/main_footer_item_1.png", 0}}},
    {"history", UI::kSceneHistory,
     {{231, true, "menu/main_footer_sara_1.png", 3},
      {232, false, "menu/main_footer_history_0.png", 4},
      {233, true, "menu/main_footer_meisai_1.png", 2},
      {234, true, "menu/main_footer_set_1.png", 1},
      {235, false, "menu/main_footer_item_1.png", 0}}},
    {"statistics", UI::kSceneDetail,
     {{231, true, "menu/main_footer_sara_1.png", 3},
      {232, true, "menu/main_footer_history_1.png", 4},
      {233, false, "menu/main_footer_meisai_0.png", 2},
      {234, true, "menu/main_footer_set_1.png", 1},
      {235, false, "menu/main_footer_item_1.png", 0}}},
    {"girl", UI::kSceneGirl,
     {{231, true, "menu/main_footer_sara_1.png", 3},
      {232, true, "menu/main_footer_history_1.png", 4},
      {233, true, "menu/main_footer_meisai_1.png", 2},
      {234, true, "menu/main_footer_set_1.png", 1},
      {235, false, "menu/main_footer_item_1.png", 0}}},
};

}  // namespace

class FooterTest : public GameSceneTest {
protected:
    // Looks the tag up beneath the footer, so a node with the same tag elsewhere on the screen is
    // not picked up by mistake.
    engine::Node* footerChild(int tag) const { return find({Game::kTagFooter, tag}); }
    // The one item of a footer button's menu.
    engine::MenuItemSprite* item(int tag) const {
        // A missing child, a plain picture and a menu with more or fewer than one item all give
        // null, so a non-null result also proves that the entry is a proper button.
        auto* menu = dynamic_cast<engine::Menu*>(footerChild(tag));
        if (!menu || menu->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front().get());
    }
    engine::ProgressTimer* gauge() const { return dynamic_cast<engine::ProgressTimer*>(footerChild(UI::kTagGauge)); }
    // The save is written before the scene is built, and the sheet is loaded before the footer
    // asks for its pictures. The variant is captured by value because the callable is handed on to
    // the fixture.
    void launchOther(UI::CurrentScene variant) {
        writeSave(shopSave());
        launchScene([this, variant] {
            loadSheet();
            return screenWithFooter(variant, router());
        });
    }
};

TEST_F(FooterTest, EachVariantPutsItsButtonsInTheirSlots) {
    for (const auto& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        // The test framework has already run SetUp before the body and runs TearDown after it.
        // Tearing down first and setting up again keeps those calls paired and gives each variant
        // a fresh engine, save and screen.
        TearDown();
        SetUp();
        launchOther(variant.scene);
        auto* bg = footerChild(UI::kTagUiBg);
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->getPictureName(), "menu/main_footer_bg.png");
        for (const Slot& slot : variant.slots) {
            SCOPED_TRACE(slot.tag);
            // For a button the item inside the menu is measured, not the menu itself, because the
            // item carries the picture and the position.
            engine::Node* node = slot.button ? static_cast<engine::Node*>(item(slot.tag)) : footerChild(slot.tag);
            ASSERT_NE(node, nullptr);
            // A plain picture must not be wrapped in a menu, otherwise it could still be tapped.
            if (!slot.button) {
                EXPECT_EQ(dynamic_cast<engine::Menu*>(footerChild(slot.tag)), nullptr);
            }
            EXPECT_EQ(node->getPictureName(), slot.picture);
            const engine::Size size = node->getContentSize();
            // With the anchor at the top left corner, a y equal to the picture's height rests its
            // lower edge on 0.
            EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0, 1));
            EXPECT_FLOAT_EQ(node->getPositionX(), slot.slot ? 640 - slot.slot * size.width : 0);
            EXPECT_FLOAT_EQ(node->getPositionY(), size.height);
        }
        // The gauge, its frame and the dish background belong to washing, which happens on the
        // shop floor only; the other variants must lack all three.
        const bool shopFloor = variant.scene == UI::kSceneGame;
        EXPECT_EQ(footerChild(UI::kTagGauge) != nullptr, shopFloor);
        EXPECT_EQ(footerChild(UI::kTagGaugeFrame) != nullptr, shopFloor);
        EXPECT_EQ(footerChild(UI::kTagDishBg) != nullptr, shopFloor);
        if (!shopFloor) {
            EXPECT_EQ(footerChild(UI::kTagItem)->getColor(), engine::Color3B::gray()) << "greyed item";
        }
    }
}

TEST_F(FooterTest, ThirtyWashingTapsBringOneCustomerAndStartTheGaugeAgain) {
    launchShop(shopSave());
    ASSERT_NE(item(UI::kTagDish), nullptr);
    ASSERT_NE(gauge(), nullptr);
    EXPECT_FLOAT_EQ(gauge()->getPercentage(), 0);
    // Stops one short of the full round: 29 of 30 taps leave the gauge at about 96.67 percent with
    // no customer yet.
    for (int tap = 1; tap <= 29; ++tap) tapNode(item(UI::kTagDish));
    EXPECT_NEAR(gauge()->getPercentage(), 29 / 30.0f * 100, 0.01);
    EXPECT_TRUE(occupiedSeats().empty()) << "no customer before the thirtieth";
    // The thirtieth tap completes the round, and the gauge reads 0 again rather than 100.
    tapNode(item(UI::kTagDish));
    EXPECT_FLOAT_EQ(gauge()->getPercentage(), 0);
    // The seats are read after a frame has run. Seat 17 is the first to be filled in an empty
    // shop.
    host->frames(1);
    EXPECT_EQ(occupiedSeats(), std::vector<int>{17});
    EXPECT_EQ(effectCount("bgm_se/blink1.mp3"), 30);
    EXPECT_GE(find({Game::kTagFooter})->getChildrenCount(), 1u);
    int bubbles = 0;
    // Each comparison adds 0 or 1, so this counts the bubbles among the footer's direct children.
    for (const auto& c : find({Game::kTagFooter})->getChildren()) bubbles += c->getTag() == UI::kTagBubble;
    EXPECT_GT(bubbles, 0) << "bubbles rise";
    // Long enough for the bubbles of the last tap to finish and remove themselves.
    host->wait(1.1);
    bubbles = 0;
    for (const auto& c : find({Game::kTagFooter})->getChildren()) bubbles += c->getTag() == UI::kTagBubble;
    EXPECT_EQ(bubbles, 0) << "and are gone after a second";
}

TEST_F(FooterTest, TheItemWindowRefusesWithoutACoupon) {
    launchShop(shopSave());
    tapNode(item(UI::kTagItem));
    auto* window = find({Game::kTagWindow});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 1);
    auto* count = dynamic_cast<engine::Label*>(window->getChildByTag(UI::kTagItemCount));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "现在的所持数:0个");

    engine::MenuItemSprite* use = nullptr;
    // Matches the start of the picture name, so the use button is found whether it is grey or
    // active, and the check below then reports which one it is. If several menus matched, the last
    // would win.
    for (const auto& c : window->getChildren())
        if (auto* m = dynamic_cast<engine::Menu*>(c.get()))
            if (auto* it = dynamic_cast<engine::MenuItemSprite*>(m->getChildren().front().get());
                it && it->getPictureName().rfind("common/main_button", 0) == 0)
                use = it;
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getPictureName(), "common/main_button_1.png") << "the grey use button";

    tapNode(use);
    EXPECT_EQ(effectCount("bgm_se/error.mp3"), 1);
    EXPECT_EQ(count->getColor(), engine::Color3B::red());
    // Two looks at one effect: 0.05 s in, the label is stretched; half a second later its colour
    // and scale must be back to normal.
    host->wait(0.05);
    EXPECT_GT(count->getScaleY(), 1.0f) << "pulses";
    host->wait(0.5);
    EXPECT_EQ(count->getColor(), engine::Color3B::white());
    EXPECT_FLOAT_EQ(count->getScaleY(), 1);
    EXPECT_NE(find({Game::kTagWindow}), nullptr) << "the window stays";
    EXPECT_FALSE(data()->getFeverFlg());
    EXPECT_EQ(data()->getCouponNum(), 0);
}

TEST_F(FooterTest, ACouponStartsTheFeverAndTheItemButtonIsInertDuringIt) {
    auto save = shopSave();
    // Two coupons rather than one, so that using one leaves a count of 1 to be shown on the shop
    // floor.
    save["_couponNum"] = 2;
    launchShop(save);
    tapNode(item(UI::kTagItem));
    auto* window = find({Game::kTagWindow});
    ASSERT_NE(window, nullptr);
    engine::MenuItemSprite* use = nullptr;
    // Here the full name is compared: only the active picture will do, and a grey button leaves
    // the pointer null.
    for (const auto& c : window->getChildren())
        if (auto* m = dynamic_cast<engine::Menu*>(c.get()))
            if (auto* it = dynamic_cast<engine::MenuItemSprite*>(m->getChildren().front().get());
                it && it->getPictureName() == "common/main_button_0.png")
                use = it;
    ASSERT_NE(use, nullptr);
    tapNode(use);
    EXPECT_EQ(data()->getCouponNum(), 1);
    EXPECT_TRUE(data()->getFeverFlg());
    // Gives the window time to close before it is looked for.
    host->wait(0.3);
    EXPECT_EQ(find({Game::kTagWindow}), nullptr) << "closed after use";
    EXPECT_EQ(text(Game::kTagCouponCount), "1");

    // Earlier taps have already made button sounds, so the tap during the fever is judged against
    // this count and not against zero.
    const int buttonSounds = effectCount("bgm_se/btn.mp3");
    tapNode(item(UI::kTagItem));
    EXPECT_EQ(find({Game::kTagWindow}), nullptr) << "no window during the fever";
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), buttonSounds) << "and no sound";
}

TEST_F(FooterTest, OnOtherScreensTheDishButtonLeadsBackToTheShopFloorOnce) {
    launchOther(UI::kSceneHistory);
    auto* dish = item(UI::kTagDish);
    ASSERT_NE(dish, nullptr);
    // The point is taken once, so both taps land on the same spot whatever the first one does to
    // the button.
    const engine::Vec2 at = centreOf(dish);
    // The touches are sent by hand so that no frame is run here between the first release and the
    // second tap; the old screen is still up, and only its disabled menu can stop a second change.
    host->touchDown(at);
    host->frames(1);
    host->touchUp(at);
    EXPECT_FALSE(dynamic_cast<engine::Menu*>(footerChild(UI::kTagDish))->isEnabled());
    host->touchDown(at);
    host->touchUp(at);
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 1) << "the second tap does nothing";
    host->frames(1);
    ASSERT_NE(game(), nullptr) << "the shop floor runs";
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 1);
}

TEST_F(FooterTest, TheSettingsButtonOpensTheSettingsWindowOnTheScreen) {
    launchShop(shopSave());
    tapNode(item(UI::kTagSetting));
    // The item window uses the same tag, so the type has to be checked as well.
    EXPECT_NE(dynamic_cast<Setting*>(find({Game::kTagWindow})), nullptr);
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 1);
}

TEST_F(FooterTest, AFullShopGreysTheDishButtonSoWashingStops) {
    // A last arrival at time 0 lies so far back that the shop is filled to its limit of ten at
    // once.
    launchShop(shopSave(0));
    host->frames(1);
    ASSERT_EQ(data()->getCurrentCustomerNum(), 10);
    tapNode(item(UI::kTagDish));
    EXPECT_EQ(effectCount("bgm_se/blink1.mp3"), 0);
    EXPECT_EQ(data()->getDishWashingNum(), 0);
}

TEST_F(FooterTest, TheHistoryAndStatisticsButtonsChangeTheScreen) {
    // Each screen has its own class, so arrival is tested by a predicate that tries the cast.
    struct Way {
        int tag;
        std::function<bool(engine::Node*)> arrived;
    };
    const std::vector<Way> ways{
        {UI::kTagHistory, [](engine::Node* n) { return dynamic_cast<History*>(n) != nullptr; }},
        {UI::kTagDetail, [](engine::Node* n) { return dynamic_cast<Detail*>(n) != nullptr; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.tag);
        TearDown();
        SetUp();
        launchShop(shopSave());
        tapNode(item(way.tag));
        // The new screen is looked for after a frame, once the change has taken effect.
        host->frames(1);
        EXPECT_TRUE(way.arrived(layer()));
        EXPECT_EQ(effectCount("bgm_se/btn.mp3"), 1);
    }
}
