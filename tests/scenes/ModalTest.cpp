// The layer under every window: it takes every touch that its own children do not.
#include <gmock/gmock.h>

#include "Modal.h"
#include "SceneFixture.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

// A screen with one button; windows open on it the way the screens open theirs.
class ModalTest : public SceneFixture {
protected:
    // The screen is built on the scene that launchScene() makes, and the host behind it comes from
    // the base SetUp, so this order matters.
    void SetUp() override {
        SceneFixture::SetUp();
        launchScene([] { return engine::Scene::create(); });
        screen = engine::Layer::create();
        scene()->addChild(screen.get());
        beneath = addButton(screen.get(), {320, 568}, beneathTaps);
        captureLog();
    }
    // The reference is dropped before the base fixture tears down; otherwise it would hold the
    // layer and its buttons until the test object itself is destroyed.
    void TearDown() override {
        screen = nullptr;
        SceneFixture::TearDown();
    }

    // A 200 x 100 button in a menu at (0, 0) of `parent`, counting its taps.
    engine::MenuItem* addButton(engine::Node* parent, engine::Vec2 at, int& taps) {
        auto look = engine::Sprite::createRect({200, 100});
        // The callback refers to the caller's counter, so that variable must live as long as the
        // button can still be tapped.
        auto item = engine::MenuItemSprite::create(look.get(), nullptr, [&taps](engine::Ref*) { ++taps; });
        item->setPosition(at);
        auto menu = engine::Menu::create(item.get());
        parent->addChild(menu.get());
        return item.get();
    }

    // The window's parent owns it; the returned pointer is good only while the window stays
    // attached. All windows share one tag and z-order, so among several the one added last lies on
    // top.
    Modal* openWindow(engine::Vec2 buttonAt, int& taps) {
        auto modal = Modal::create();
        addButton(modal.get(), buttonAt, taps);
        screen->addChild(modal.get(), Modal::kTag, Modal::kTag);
        return modal.get();
    }

    engine::RefPtr<engine::Layer> screen;
    engine::MenuItem* beneath = nullptr;
    int beneathTaps = 0;
};

// Shows that the button can be hit at this point, which gives the zero counts in the other tests
// their meaning.
TEST_F(ModalTest, TheScreenButtonWorksWithoutAWindow) {
    host->tap({320, 568});
    EXPECT_EQ(beneathTaps, 1);
}

TEST_F(ModalTest, ATapBeneathAnOpenWindowReachesNothingAndATapOnItsButtonWorks) {
    int windowTaps = 0;
    openWindow({320, 300}, windowTaps);
    host->tap({320, 568});
    EXPECT_EQ(beneathTaps, 0);
    EXPECT_EQ(windowTaps, 0);
    // The log line shows that the modal took the touch, and that the tap did not simply miss
    // everything.
    EXPECT_TRUE(logged("modal ontouchbegan"));

    host->tap({320, 300});
    EXPECT_EQ(windowTaps, 1);
}

TEST_F(ModalTest, ATapOnTheDarkAreaDoesNothingAndLeavesTheWindowOpen) {
    int windowTaps = 0;
    openWindow({320, 300}, windowTaps);
    host->tap({40, 1100});
    // Begins on the dark area and ends on the screen's button, which must not count as a tap on
    // it.
    host->swipe({40, 1100}, {320, 568});
    EXPECT_NE(screen->getChildByTag(Modal::kTag), nullptr);
    EXPECT_EQ(beneathTaps + windowTaps, 0);
}

TEST_F(ModalTest, TwoWindowsStackAndTheLaterOneTakesTheTouches) {
    int firstTaps = 0, secondTaps = 0;
    openWindow({320, 300}, firstTaps);
    Modal* second = openWindow({320, 800}, secondTaps);

    host->tap({320, 300});
    EXPECT_EQ(firstTaps, 0) << "the earlier window reacted beneath the later one";
    host->tap({320, 800});
    EXPECT_EQ(secondTaps, 1);

    // With the later window gone the earlier one is on top again, and the same tap now counts.
    second->removeFromParent();
    host->tap({320, 300});
    EXPECT_EQ(firstTaps, 1);
}

TEST_F(ModalTest, ClosingTheWindowGivesTheScreenItsTouchesBack) {
    int windowTaps = 0;
    openWindow({320, 300}, windowTaps)->removeFromParent();
    host->tap({320, 568});
    EXPECT_EQ(beneathTaps, 1);
}

TEST_F(ModalTest, DarkensTheWholeScreenWithoutFadingTheWindow) {
    int windowTaps = 0;
    Modal* modal = openWindow({320, 300}, windowTaps);
    EXPECT_EQ(modal->getColor(), engine::Color3B::black());
    EXPECT_EQ(modal->getOpacity(), 150);
    EXPECT_EQ(modal->getContentSize(), director()->getVisibleSize());
    // Displayed opacity is checked after a frame has run. The button staying at 255 shows that the
    // modal's 150 is not passed down to its children.
    host->frames(1);
    auto* menu = modal->getChildren().front().get();
    EXPECT_EQ(menu->getChildren().front()->getDisplayedOpacity(), 255);
}

}  // namespace
