// The girl screen's present list, the present window and giving.
#include <cstdio>

#include "AudioManager.h"
#include "ScrollTap.h"
#include "DataManager.h"
#include "Girl.h"
#include "Modal.h"
#include "NativeCodeLauncher.h"
#include "Texts.h"
#include "Utils.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kButtonSound = "bgm_se/btn.mp3";
constexpr const char* kErrorSound = "bgm_se/error.mp3";
constexpr float kWindowWidth = 550;
constexpr float kWindowHeight = 400;

}  // namespace

engine::ScrollView* Girl::getScrollView() const { return getChildByTag<engine::ScrollView>(kTagScrollView); }

// Null before showScrollView() has run; onPresentTapped() relies on that to ignore the tap.
engine::Node* Girl::getList() const {
    auto* view = getScrollView();
    return view ? view->getChildByTag(kTagList) : nullptr;
}

void Girl::showScrollView(engine::Node* list) {
    // The 690 taken off the visible height is the 193 below the view plus 497 above it.
    auto view = engine::ScrollView::create({visibleSize_.width, visibleSize_.height - 690});
    view->setAnchorPoint({0, 0});
    view->setInnerContainerSize(list->getContentSize());
    view->addChild(list, kTagList, kTagList);
    view->setBounceable(true);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setPosition(0, visibleOrigin_.y + 193);
    addChild(view.get(), kTagScrollView, kTagScrollView);
}

// Fills rows of three at x 120, 320 and 520. The first pass subtracts 180 at once, so row 0 lies
// 80 below the list's top edge; present 4 is in row 1 at x 320, 260 below that edge.
void Girl::showItem(engine::Node* list) {
    const engine::Color4B grey(engine::Color3B::gray());
    float y = kListHeight + 100;
    float x = 120;
    for (int i = 0; i < kPresentCount; ++i) {
        if (i % 3 == 0) {
            x = 120;
            y -= 180;
        }
        auto button = engine::Button::create(Utils::withNumber("girl/sp_girl_item_%02d.png", i));
        if (button) {
            button->setPosition({x, y});
            ScrollTap::attach(button.get(), [this, i] { onPresentTapped(i); });
            const Present present = data_->getPresent(i);

            auto price = makeLabel(tr(texts::kYen, {Utils::formatNumber(present.price)}), 23);
            price->enableOutline(grey, 1);
            price->setAnchorPoint({1, 1});
            // Price and gain are children of the button, so these positions count from the
            // button's own corner and the labels scroll along with it.
            price->setPosition(167, 35);
            button->addChild(price.get());

            auto up = makeLabel(Utils::formatNumber(present.up), 16);
            up->setAnchorPoint({0, 0});
            up->enableOutline(grey, 1);
            up->setPosition(24, 30);
            button->addChild(up.get());

            // The tag must stay kTagPresent plus the index, as onPresentTapped() finds the button
            // again by it.
            list->addChild(button.get(), kTagPresent + i, kTagPresent + i);
        }
        x += 200;
    }
}

void Girl::onPresentTapped(int index) {
    auto* list = getList();
    const engine::Node* button = list ? list->getChildByTag(kTagPresent + index) : nullptr;
    // A button scrolled out of the list area still exists as a node, so a tap counts only while
    // the button can be seen there.
    if (!button || !presentShows(button)) return;
    AudioManager::getInstance()->playSE(kButtonSound);
    showItemWindow(index);
}

// Compares both rectangles in world coordinates, because the button lives in the scrolled list and
// the area directly on the screen. A partial overlap is enough; with no area node the answer is
// false and presents do not react.
bool Girl::presentShows(const engine::Node* button) const {
    const engine::Node* area = getChildByTag(kTagListArea);
    return area && worldRect(button).intersectsRect(worldRect(area));
}

// Flattens the window, narrows it and removes it, 0.2 s in all. The node therefore outlives this
// call by a few frames. It uses nothing of the screen object, which lets the close button's lambda
// capture the window alone.
void Girl::closeWindow(engine::Node* window) {
    window->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f),
                                               engine::ScaleTo::create(0.1f, 0.1f, 0.1f), engine::RemoveSelf::create())
                          .get());
}

void Girl::showItemWindow(int index) {
    auto modal = Modal::create();
    if (!modal) return;
    engine::Node* window = modal.get();
    addChild(window, kTagWindow, kTagWindow);

    const float cx = centreX();
    const float cy = centreY();
    const engine::Color4B grey(engine::Color3B::gray());
    const Present present = data_->getPresent(index);

    // The 180 square image is cut into thirds of 60: the corners keep their size while the middle
    // parts stretch to 550 by 400.
    if (auto frame = engine::Scale9Sprite::create("girl/window_waku.png", {0, 0, 180, 180}, {60, 60, 60, 60})) {
        frame->setPreferredSize({kWindowWidth, kWindowHeight});
        frame->setPosition(cx, cy + 30);
        window->addChild(frame.get());
    }

    if (auto close = engine::MenuItemImage::create("common/window_x.png", "common/window_x.png", [window](engine::Ref*) {
            AudioManager::getInstance()->playSE(kButtonSound);
            closeWindow(window);
        })) {
        close->setAnchorPoint({1, 1});
        // The frame is centred 30 above the screen's centre, so its top right corner is at cx +
        // 275, cy + 230. The button's corner goes 5 beyond that on both axes.
        close->setPosition(cx + kWindowWidth / 2 + 5, cy + kWindowHeight / 2 + 35);
        auto menu = engine::Menu::create(close.get());
        menu->setPosition(0, 0);
        window->addChild(menu.get());
    }

    if (auto picture = engine::Sprite::create(Utils::withNumber("girl/sp_girl_item_l_%02d.png", index))) {
        picture->setPosition(cx, cy + 200);
        window->addChild(picture.get());
    }

    auto name = makeLabel(present.name, 30);
    name->enableOutline(grey, 1);
    name->setPosition(cx, cy + 100);
    window->addChild(name.get());

    if (auto bar = engine::Sprite::create("common/window_bar.png")) {
        bar->setPosition(cx, cy + 70);
        window->addChild(bar.get());
    }

    auto price = makeLabel(tr(texts::kPresentPrice, {Utils::formatNumber(present.price)}), 30);
    price->enableOutline(grey, 1);
    price->setAnchorPoint({0, 0});
    price->setPosition(cx - 200, cy + 20);
    // Tagged because refuse() looks this label up to flash it.
    window->addChild(price.get(), kTagPriceLabel, kTagPriceLabel);

    auto gain = makeLabel(tr(texts::kPresentGain, {Utils::formatNumber(present.up)}), 30);
    gain->enableOutline(grey, 1);
    gain->setAnchorPoint({0, 0});
    gain->setPosition(cx - 200, cy - 20);
    window->addChild(gain.get());

    showGiveBtn(window, index);

    // Added after the button so that it is drawn over it: the caption's top is only 25 below the
    // button's top.
    auto caption = makeLabel(tr(texts::kGive), 26);
    caption->setAnchorPoint({0.5f, 1});
    caption->setPosition(cx, cy - 85);
    window->addChild(caption.get());
}

// The picture is chosen once, when the window opens. The button stays tappable even when the money
// is short, and give() then decides between giving and refusing.
void Girl::showGiveBtn(engine::Node* window, int index) {
    const Present present = data_->getPresent(index);
    // An exact match is enough: a deposit of 500 buys a present priced 500.
    const bool affordable = data_->getDeposit() >= Money(present.price);
    const char* image = affordable ? "girl/sp_girl_item_button_0.png" : "girl/sp_girl_item_button_1.png";
    auto normal = engine::Sprite::create(image);
    auto pressed = engine::Sprite::create(image);
    if (!normal || !pressed) return;
    // Both states use the same image, so the slight shrink is what shows the press.
    pressed->setScale(0.95f);
    auto button = engine::MenuItemSprite::create(normal.get(), pressed.get(),
                                                 [this, window, index](engine::Ref*) { give(window, index); });
    button->setAnchorPoint({0.5f, 1});
    button->setPosition(centreX(), centreY() - 60);
    auto menu = engine::Menu::create(button.get());
    menu->setPosition(0, 0);
    window->addChild(menu.get());
}

// Checks the deposit anew instead of trusting the button's picture, since the amount is about to
// be subtracted. A refusal changes no data and leaves the window open.
void Girl::give(engine::Node* window, int index) {
    const Present present = data_->getPresent(index);
    if (data_->getDeposit() < Money(present.price)) {
        refuse(window);
        return;
    }
    AudioManager::getInstance()->playSE(kButtonSound);
    data_->subDeposit(Money(present.price));
    data_->addGirlIntimacy(present.up);
    // The displays are refreshed only after both values have changed.
    showDeposit();
    showIntimacy();
    // The thank-you talk is skipped once the raised intimacy has reached kFullIntimacy.
    if (data_->getGirlIntimacy() <= kFullIntimacy - 1) showTalk(data_->getGirlPresentTalk());
    // Saved after payment and gain are both booked, so the stored state never holds one without
    // the other from this step.
    data_->save();
    closeWindow(window);
}

void Girl::refuse(engine::Node* window) {
    if (!interstitialShown_) {
        // Set before the call, so further refusals skip the interstitial while the flag stays set;
        // the sound and the flash come every time.
        interstitialShown_ = true;
        NativeCodeLauncher::showAdmobInterstitial();
    }
    AudioManager::getInstance()->playSE(kErrorSound);
    engine::Node* price = window->getChildByTag(kTagPriceLabel);
    if (!price) return;
    // Turns the price red at once, stretches its height to 1.2 twice within 0.4 s, then tints it
    // back to white. The scale ends at 1, so repeated refusals do not add up.
    price->runAction(engine::Sequence::create(engine::TintTo::create(0, 255, 0, 0), engine::ScaleTo::create(0.1f, 1, 1.2f),
                                              engine::ScaleTo::create(0.1f, 1, 1), engine::ScaleTo::create(0.1f, 1, 1.2f),
                                              engine::ScaleTo::create(0.1f, 1, 1), engine::TintTo::create(0, 255, 255, 255))
                         .get());
}
