// Touch semantics of menus, buttons and scroll views.
#include "RenderTestKit.h"
#include "engine/Button.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"

using namespace engine;

namespace {

// Touches go straight to the event dispatcher as touch id 0, so a gesture is one down, any number
// of moves and one up, in that order. Starting a second gesture before the first is released would
// mix the two.
class UiTouchTest : public RenderFixture {
protected:
    // The base SetUp runs before the pictures are made. Their sizes matter to the tests: an item
    // centred on its position with btn_0.png reaches 50 points left and right and 30 up and down,
    // and the touch points are chosen from that.
    void SetUp() override {
        RenderFixture::SetUp();
        plainPicture("btn_0.png", 100, 60, {200, 200, 200});
        plainPicture("btn_sel.png", 100, 60, {100, 100, 100});
        plainPicture("btn_off.png", 100, 60, {50, 50, 50});
        plainPicture("toggle_off.png", 80, 40, {0, 0, 0});
        plainPicture("toggle_on.png", 80, 40, {255, 255, 255});
    }
    void down(Vec2 p) { director->getEventDispatcher().touchBegan(0, p); }
    void move(Vec2 p) { director->getEventDispatcher().touchMoved(0, p); }
    void up(Vec2 p) { director->getEventDispatcher().touchEnded(0, p); }
    // One frame runs after the press and one after the release, so per-frame work gets its turn
    // both while the finger is down and after it has left.
    void tap(Vec2 p) {
        down(p);
        frame();
        up(p);
        frame();
    }
    // A listener under everything that counts the touches it receives.
    int* addFloor() {
        // The floor sits at z -10, below the menus and buttons of the tests, so its count rises
        // only when nothing above it has claimed the touch. The scene keeps the layer after this
        // method returns.
        auto floor = Layer::create();
        auto count = std::make_shared<int>(0);
        auto l = EventListenerTouchOneByOne::create();
        // Returning true claims the touch. Only beginnings are counted, so a whole tap adds 1.
        l->onTouchBegan = [count](Touch*, Event*) { ++*count; return true; };
        director->getEventDispatcher().addEventListenerWithSceneGraphPriority(l.get(), floor.get());
        scene->addChild(floor.get(), -10);
        floors_.push_back(count);
        return count.get();
    }
    // Shares ownership of the counters with the listeners, so the raw pointers from addFloor stay
    // valid for the whole test even if a listener goes first.
    std::vector<std::shared_ptr<int>> floors_;
};

// --- menus ---------------------------------------------------------------------------------

TEST_F(UiTouchTest, AMenuItemShowsSelectedWhileTheFingerIsOnItAndFiresOnReleaseOnIt) {
    int fired = 0;
    auto item = MenuItemImage::create("btn_0.png", "btn_sel.png", [&](Ref*) { ++fired; });
    item->setPosition(200, 200);  // 150..250 x 170..230
    auto menu = Menu::create(item);
    scene->addChild(menu.get());

    down({200, 200});
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getPictureName(), "btn_sel.png");
    // The right edge is at 250, so 300 is 50 points off. The menu must keep following the touch
    // although the item is no longer selected, or the move back to (210, 205) could not select it
    // again.
    move({300, 200});  // off the item
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getPictureName(), "btn_0.png");
    move({210, 205});  // back on
    EXPECT_TRUE(item->isSelected());
    up({210, 205});
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());

    // The second gesture starts with fired at 1 and has to leave it there: a press on the item
    // alone is not enough, the release must be on it too.
    down({200, 200});
    move({400, 400});
    up({400, 400});  // released elsewhere
    EXPECT_EQ(fired, 1);
}

TEST_F(UiTouchTest, AMenuClaimsOnlyTouchesThatBeginOnAnEnabledVisibleItem) {
    // In each case one tap goes either to the item or to the floor, so fires and reachesFloor add
    // up to 1. Checking both catches a menu that swallows a touch without acting on it.
    int* floor = addFloor();
    int fired = 0;
    auto item = MenuItemImage::create("btn_0.png", "", [&](Ref*) { ++fired; });
    item->setPosition(200, 200);
    auto menu = Menu::create(item);
    scene->addChild(menu.get());
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Vec2 at;
        int fires, reachesFloor;
    };
    const Case cases[] = {
        {"on the item", [] {}, {200, 200}, 1, 0},
        {"beside the item", [] {}, {400, 200}, 0, 1},
        {"disabled menu", [&] { menu->setEnabled(false); }, {200, 200}, 0, 1},
        {"disabled item", [&] { item->setEnabled(false); }, {200, 200}, 0, 1},
        {"hidden item", [&] { item->setVisible(false); }, {200, 200}, 0, 1},
        {"hidden menu", [&] { menu->setVisible(false); }, {200, 200}, 0, 1},
    };
    for (const auto& c : cases) {
        // The cases share one menu and one item. Without putting all four switches back, "disabled
        // menu" would still hold during "disabled item" and that case would pass for the wrong
        // reason.
        menu->setEnabled(true);
        menu->setVisible(true);
        item->setEnabled(true);
        item->setVisible(true);
        fired = 0;
        *floor = 0;
        // The arrangement has to follow the reset above, since it switches off just one thing for
        // this case.
        c.arrange();
        tap(c.at);
        EXPECT_EQ(fired, c.fires) << c.what;
        EXPECT_EQ(*floor, c.reachesFloor) << c.what;
    }
}

TEST_F(UiTouchTest, ASelectedPictureScaledDownShrinksAboutItsCentre) {
    auto normal = Sprite::create("btn_0.png");
    auto pressed = Sprite::create("btn_0.png");
    pressed->setColor(Color3B::gray());
    pressed->setScale(0.95f);
    auto item = MenuItemSprite::create(normal.get(), pressed.get());
    item->setPosition(200, 200);
    auto menu = Menu::create(item);
    scene->addChild(menu.get());
    down({200, 200});
    // The bounding box is in the item's own space, where the centre of a 100 x 60 picture is (50,
    // 30). At scale 0.95 the width is 95; shrinking about the lower left corner instead would put
    // the middle at (47.5, 28.5).
    Rect box = pressed->getBoundingBox();
    EXPECT_NEAR(box.getMidX(), 50, 0.01);
    EXPECT_NEAR(box.getMidY(), 30, 0.01);
    EXPECT_NEAR(box.size.width, 95, 0.01);
    up({200, 200});
}

TEST_F(UiTouchTest, AToggleFlipsToItsNextStateThenFires) {
    std::vector<unsigned> seen;
    // Declared before it is assigned because the callback captures it by reference. The callback
    // reads it only when the toggle fires, and by then it is set.
    RefPtr<MenuItemToggle> toggle;
    toggle = MenuItemToggle::createWithCallback([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); },
                                                MenuItemImage::create("toggle_off.png"),
                                                MenuItemImage::create("toggle_on.png"));
    // Starting at index 1 makes the first tap wrap round to 0 and the second go on to 1. The
    // callback records the index it sees, so {0, 1} also proves that the flip comes before the
    // call; the other order would record {1, 0}.
    toggle->setSelectedIndex(1);
    toggle->setPosition(300, 300);
    scene->addChild(Menu::create(toggle).get());
    EXPECT_EQ(toggle->getPictureName(), "toggle_on.png");
    tap({300, 300});
    tap({300, 300});
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(toggle->getPictureName(), "toggle_on.png");
}

TEST_F(UiTouchTest, MenusCascadeOpacityAndColourToTheirItems) {
    auto item = MenuItemImage::create("btn_0.png");
    auto menu = Menu::create(item);
    scene->addChild(menu.get());
    // Both values are set on the menu after the item was added and are read from the item's
    // picture without a frame in between, so the cascade may not wait for the next drawing. The
    // picture's own opacity and colour are left as they were.
    menu->setOpacity(0);
    menu->setColor(Color3B::gray());
    auto* picture = item->getNormalImage();
    EXPECT_EQ(picture->getDisplayedOpacity(), 0);
    EXPECT_EQ(picture->getDisplayedColor(), Color3B::gray());
}

// --- buttons -------------------------------------------------------------------------------

TEST_F(UiTouchTest, AButtonReportsEveryPhaseAndEndsOnlyWhenReleasedOnIt) {
    std::vector<Button::TouchEventType> events;
    auto b = Button::create("btn_0.png", "btn_sel.png");
    b->setPosition(200, 200);
    b->addTouchEventListener([&](Button*, Button::TouchEventType t) { events.push_back(t); });
    scene->addChild(b.get());
    using T = Button::TouchEventType;

    down({200, 200});
    EXPECT_EQ(b->getPictureName(), "btn_sel.png");
    move({205, 205});
    up({205, 205});
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Moved, T::Ended}));
    EXPECT_EQ(b->getPictureName(), "btn_0.png");

    // Now the finger leaves: 400 is 150 points right of the button's edge at 250. The button still
    // hears the move and reports Moved, but the release there closes the gesture with Cancelled in
    // place of Ended.
    events.clear();
    down({200, 200});
    move({400, 200});
    EXPECT_EQ(b->getPictureName(), "btn_0.png");  // finger off it: not pressed
    up({400, 200});
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Moved, T::Cancelled}));
}

TEST_F(UiTouchTest, ADisabledButtonFiresNothingAndShowsItsDisabledPictureIfAny) {
    int* floor = addFloor();
    int events = 0;
    auto withPicture = Button::create("btn_0.png", "", "btn_off.png");
    auto without = Button::create("btn_0.png");
    withPicture->setPosition(200, 200);
    without->setPosition(400, 200);
    // The loop uses plain pointers; the two variables above keep the buttons alive. Both buttons
    // are disabled before any touch arrives.
    for (auto* b : {withPicture.get(), without.get()}) {
        b->addTouchEventListener([&](Button*, Button::TouchEventType) { ++events; });
        b->setEnabled(false);
        scene->addChild(b);
    }
    tap({200, 200});
    tap({400, 200});
    EXPECT_EQ(events, 0);
    // A disabled button claims no touch, so each of the two taps falls through to the floor.
    EXPECT_EQ(*floor, 2);
    EXPECT_EQ(withPicture->getPictureName(), "btn_off.png");
    EXPECT_EQ(without->getPictureName(), "btn_0.png");
    down({400, 200});  // an empty pressed picture keeps the normal one
    // The press above began while the button was disabled, so enabling it now must wait for a new
    // press to show anything. Only the second down really presses the button, and with no selected
    // picture its name stays btn_0.png.
    without->setEnabled(true);
    up({400, 200});
    down({400, 200});
    EXPECT_EQ(without->getPictureName(), "btn_0.png");
    up({400, 200});
}

TEST_F(UiTouchTest, ATitleOnlyButtonIsAsLargeAsItsTitle) {
    auto b = Button::createWithTitle("客人一览", rendertest::kFont, 42);
    // The label is used through its pointer below, so the test has to stop here if the button or
    // its label is absent.
    ASSERT_TRUE(b && b->getTitleLabel());
    EXPECT_EQ(b->getContentSize(), b->getTitleLabel()->getContentSize());
    // Four full-width characters at size 42 take roughly 4 x 42 = 168 points, so more than 150
    // shows that the whole title was measured.
    EXPECT_GT(b->getContentSize().width, 150);
    EXPECT_EQ(b->getDescriptionText(), "客人一览");
}

// --- scroll views ------------------------------------------------------------------------

class ScrollTest : public UiTouchTest {
protected:
    // A 640 x 400 view at (0, 200) over a 640 x 1000 list.
    void SetUp() override {
        // The offset y is where the list's bottom lies relative to the view's bottom: 400 - 1000 =
        // -600 shows the top of the list, 0 shows its bottom. A list point appears at world y =
        // 200 + offset + its own y, so 800 at offset -600 is seen at 400.
        UiTouchTest::SetUp();
        list = Layer::create();
        list->setContentSize(Size(640, 1000));
        view = ScrollView::create(Size(640, 400));
        view->setInnerContainerSize(list->getContentSize());
        // The second 86 is the tag by which the tests look the list up through the view.
        view->addChild(list.get(), 86, 86);
        view->setPosition(0, 200);
        scene->addChild(view.get(), 0, 72);
    }
    RefPtr<Layer> list;
    RefPtr<ScrollView> view;
};

TEST_F(ScrollTest, TheListStartsAtItsTopAndNeverSmallerThanTheView) {
    EXPECT_EQ(view->getChildByTag(86), list.get());
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 400 - 1000);
    // The inner height of 120 is raised to the view's 500, which leaves the single offset 500 -
    // 500 = 0. There is then nothing to scroll.
    auto shortView = ScrollView::create(Size(400, 500));
    shortView->setInnerContainerSize(Size(400, 120));
    EXPECT_EQ(shortView->getInnerContainerSize(), Size(400, 500));
    EXPECT_FLOAT_EQ(shortView->getContentOffset().y, 0);
    // A taller view keeps the list's top where it was and shows more below.
    view->setViewSize(Size(640, 800));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 800 - 1000);
}

TEST_F(ScrollTest, ADragScrollsEvenWhenItStartsOnANonSwallowingButton) {
    // The offset at the press is remembered so that the release can tell a tap from a drag by how
    // far the list has moved in between.
    std::vector<float> startY;
    std::vector<float> taps;
    auto b = Button::create("btn_0.png");
    // A swallowing button would keep the touch to itself, and the view below would never learn of
    // the drag.
    b->setSwallowTouches(false);
    b->setPosition(320, 800);  // list point: 800 - 600 = 200 above the view's bottom
    b->addTouchEventListener([&](Button*, Button::TouchEventType t) {
        if (t == Button::TouchEventType::Began) startY.push_back(view->getContentOffset().y);
        if (t == Button::TouchEventType::Ended) {
            // For the tap d is 0 and is recorded. For the drag d is -600 - (-500) = -100, outside
            // the 5 points allowed either way.
            float d = startY.back() - view->getContentOffset().y;
            if (-5 < d && d < 5) taps.push_back(d);
        }
    });
    list->addChild(b.get());
    frame();

    // A tap: the list does not move.
    tap({320, 400});
    EXPECT_EQ(taps.size(), 1u);
    // A drag of 100 points upwards from the button scrolls the list, and is no tap.
    down({320, 400});
    frame();
    // The list follows the finger point for point, and the button moves with it: at offset -500 it
    // is centred at 200 - 500 + 800 = 500, right under the finger. Being on the button at the
    // release therefore cannot rule out a drag; only the distance can.
    for (int i = 1; i <= 10; ++i) {
        move({320, 400.f + 10 * i});
        frame();
    }
    up({320, 500});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -600 + 100);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(ScrollTest, DraggingPastAnEndBouncesBack) {
    down({320, 300});
    for (int i = 1; i <= 20; ++i) {
        move({320, 300.f - 10 * i});  // pull down: past the top of the list
        frame();
    }
    // The finger travels 200 points down. Followed fully, the offset would be -800, and with a
    // hard stop it would be -600; the two bounds accept only what lies strictly between, about
    // -700 at half speed.
    EXPECT_GT(view->getContentOffset().y, -600.f - 200);  // followed at half speed
    EXPECT_LT(view->getContentOffset().y, -600.f);
    up({320, 100});
    // The bounce runs over frames after the release, so it needs time before the offset is
    // compared with the exact end value.
    frames(60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -600);
}

TEST_F(ScrollTest, TheOffsetIsSettableWithinTheRange) {
    // The range is -600 to 0. A value inside it is taken as it is, while 50 and -5000 are pulled
    // to the nearer end.
    view->setContentOffset({0, -250});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -250);
    view->setContentOffset({0, 50});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    view->setContentOffset({0, -5000});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -600);
}

TEST_F(ScrollTest, WhatIsScrolledOutOfTheViewIsNeitherDrawnNorTouchable) {
    int events = 0;
    auto b = Button::create("btn_0.png");
    b->setSwallowTouches(false);
    b->setPosition(320, 100);  // list y 70..130
    b->addTouchEventListener([&](Button*, Button::TouchEventType) { ++events; });
    list->addChild(b.get());
    view->setContentOffset({0, -100});  // world y 170..230, across the view's bottom edge at 200
    // Drawn after the offset is set. Both sample points, 185 and 215, lie within the button's
    // 170..230, so only the view's edge at 200 can make them differ.
    auto f = render();
    EXPECT_TRUE(rendertest::near(f.at(320, 185), {0, 0, 0}));        // clipped part
    EXPECT_TRUE(rendertest::near(f.at(320, 215), {200, 200, 200}));  // inside the view
    // This point is inside the button's own box but below the view, so a hit test on the button
    // alone would accept it.
    tap({320, 185});
    EXPECT_EQ(events, 0);
    tap({320, 215});
    EXPECT_EQ(events, 2);  // began and ended
}

}  // namespace
