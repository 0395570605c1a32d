/*
 * Builds the footer bar of a screen and answers its taps. addTo creates it, stores the two
 * callbacks and calls showBtn, which chooses for each place a button or a plain picture according
 * to the scene. Navigation buttons go through goTo_, while on the shop floor the dish button
 * washes and the item button opens the coupon window. Counts, washing progress and tutorial state
 * live in DataManager, so the footer reads them anew at each tap. Windows are added to the
 * footer's parent, so the footer must be on a screen before they can open.
 */
#include "UI.h"

#include <string>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameFont.h"
#include "Modal.h"
#include "Setting.h"
#include "Texts.h"
#include "TutorialStep.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kFont = kGameFont;
constexpr const char* kButtonSound = "bgm_se/btn.mp3";

// A button whose selected look is its picture drawn in the engine's grey.
engine::RefPtr<engine::MenuItemSprite> greyedButton(const std::string& image, engine::MenuItem::Callback callback) {
    // Two sprites of the same picture, since the tint must touch only the selected one. The result
    // is null when the picture can't be loaded, and callers have to check for that.
    auto normal = engine::Sprite::create(image);
    auto selected = engine::Sprite::create(image);
    if (!normal || !selected) return nullptr;
    selected->setColor(engine::Color3B::gray());
    return engine::MenuItemSprite::create(normal.get(), selected.get(), std::move(callback));
}

// A button whose selected look is its picture at 0.95.
engine::RefPtr<engine::MenuItemSprite> pressedSmallerButton(const std::string& image,
                                                            engine::MenuItem::Callback callback) {
    auto normal = engine::Sprite::create(image);
    auto selected = engine::Sprite::create(image);
    if (!normal || !selected) return nullptr;
    // Only the selected sprite is scaled, so the button's normal look keeps its size.
    selected->setScale(0.95f);
    return engine::MenuItemSprite::create(normal.get(), selected.get(), std::move(callback));
}

// Builds a fresh sequence for each window: flatten in 0.1 seconds, shrink in another 0.1, then
// remove. The removal has to stay last, as it ends the node the action runs on.
engine::RefPtr<engine::FiniteTimeAction> closeWindowAction() {
    return engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f), engine::ScaleTo::create(0.1f, 0.1f, 0.1f),
                                    engine::RemoveSelf::create());
}

}  // namespace

bool UI::init() {
    if (!engine::LayerColor::init(engine::Color4B(200, 0, 0, 100), visibleSize_.width, kHeight)) return false;
    setPosition(visibleOrigin_);
    return true;
}

UI* UI::addTo(engine::Node* screen, CurrentScene kind, GoTo goTo, std::function<void()> onCouponUsed) {
    auto footer = create();
    if (!footer) return nullptr;
    // Without a goTo the footer keeps the goTo_ it already has.
    if (goTo) footer->goTo_ = std::move(goTo);
    footer->onCouponUsed_ = std::move(onCouponUsed);
    footer->showBtn(kind);
    screen->addChild(footer.get(), kTagFooter, kTagFooter);
    // A bare pointer: the local reference ends here and the screen holds the footer, so it is good
    // only while the footer stays there.
    return footer.get();
}

namespace {

// Slot k counts from the right edge: the node's top-left corner at (W - k*w, h).
void placeInSlot(engine::Node* node, float footerWidth, int slot) {
    // The slot's width is the node's own, so neighbours line up only when their pictures are
    // equally wide. A node of 100 by 80 in slot 4 of a 640 wide footer has its top left corner at
    // (240, 80) and stands on the bottom edge.
    const engine::Size& size = node->getContentSize();
    node->setAnchorPoint({0, 1});
    node->setPosition(footerWidth - slot * size.width, size.height);
}

void addInMenu(engine::Node* footer, engine::MenuItem* item, int tag) {
    auto menu = engine::Menu::create(item);
    // With the menu at the origin, the item's position counts from the footer's corner. The tag
    // serves as z-order as well, so changing a tag can change what covers what.
    menu->setPosition(0, 0);
    footer->addChild(menu.get(), tag, tag);
}

void addPicture(engine::Node* footer, const std::string& image, float footerWidth, int slot, int tag) {
    auto picture = engine::Sprite::create(image);
    if (!picture) return;
    placeInSlot(picture.get(), footerWidth, slot);
    footer->addChild(picture.get(), tag, tag);
}

}  // namespace

void UI::showBtn(CurrentScene scene) {
    const float width = visibleSize_.width;

    if (auto bg = engine::Sprite::create("menu/main_footer_bg.png")) {
        bg->setAnchorPoint({0.5f, 0});
        bg->setPosition(width / 2, 0);
        addChild(bg.get(), kTagUiBg, kTagUiBg);
    }

    addDishButton(scene);

    // On its own screen the entry is a plain picture without a tap, so the screen can't be opened
    // from itself; the detail entry below works the same way.
    if (scene == kSceneHistory) {
        addPicture(this, "menu/main_footer_history_0.png", width, 4, kTagHistory);
    } else if (auto history = greyedButton("menu/main_footer_history_1.png", [this](engine::Ref*) {
                   AudioManager::getInstance()->playSE(kButtonSound);
                   goTo_(ScreenName::History);
               })) {
        placeInSlot(history.get(), width, 4);
        addInMenu(this, history.get(), kTagHistory);
    }

    if (scene == kSceneDetail) {
        addPicture(this, "menu/main_footer_meisai_0.png", width, 2, kTagDetail);
    } else if (auto detail = greyedButton("menu/main_footer_meisai_1.png", [this](engine::Ref*) {
                   AudioManager::getInstance()->playSE(kButtonSound);
                   goTo_(ScreenName::Detail);
               })) {
        placeInSlot(detail.get(), width, 2);
        addInMenu(this, detail.get(), kTagDetail);
    }

    if (scene == kSceneGame) {
        if (auto item = greyedButton("menu/main_footer_item_1.png", [this](engine::Ref*) {
                // Checked at the tap rather than when building, because the flag can change while
                // the footer stands. While it is set, the tap is ignored without a sound.
                if (DataManager::getInstance()->getFeverFlg()) return;
                AudioManager::getInstance()->playSE(kButtonSound);
                showItemWindow();
            })) {
            item->setAnchorPoint({0, 1});
            // Placed from the left edge, not in a slot counted from the right.
            item->setPosition(visibleOrigin_.x, item->getContentSize().height);
            addInMenu(this, item.get(), kTagItem);
        }
    } else if (auto item = engine::Sprite::create("menu/main_footer_item_1.png")) {
        // Off the shop floor the item is only a greyed sprite, so the coupon window can't be
        // opened there.
        item->setColor(engine::Color3B::gray());
        item->setAnchorPoint({0, 1});
        item->setPosition(visibleOrigin_.x, item->getContentSize().height);
        addChild(item.get(), kTagItem, kTagItem);
    }

    if (auto settings = greyedButton("menu/main_footer_set_1.png", [this](engine::Ref*) {
            AudioManager::getInstance()->playSE(kButtonSound);
            // The window goes on the parent so that it belongs to the whole screen and not to the
            // footer bar.
            auto* screen = getParent();
            if (!screen) return;
            if (auto window = Setting::create()) screen->addChild(window.get(), kTagWindow, kTagWindow);
        })) {
        placeInSlot(settings.get(), width, 1);
        addInMenu(this, settings.get(), kTagSetting);
    }
}

void UI::addDishButton(CurrentScene scene) {
    const float width = visibleSize_.width;
    if (scene != kSceneGame) {
        // Made without a callback at first: the callback needs the menu, and the menu is made from
        // this item.
        auto dish = greyedButton("menu/main_footer_sara_1.png", nullptr);
        if (!dish) return;
        placeInSlot(dish.get(), width, 3);
        auto menu = engine::Menu::create(dish.get());
        menu->setPosition(0, 0);
        engine::Menu* menuNode = menu.get();
        dish->setCallback([this, menuNode](engine::Ref*) {
            // Once only: a second tap before the change must not queue another shop floor.
            menuNode->setEnabled(false);
            AudioManager::getInstance()->playSE(kButtonSound);
            goTo_(ScreenName::Game);
        });
        addChild(menu.get(), kTagDish, kTagDish);
        return;
    }

    auto dish = pressedSmallerButton("menu/main_footer_sara_0.png", [this](engine::Ref*) { onWash(); });
    if (!dish) return;
    // Taken once here because the backdrop and the gauge are placed from the button's size, not
    // from their own.
    const engine::Size dishSize = dish->getContentSize();
    if (auto backdrop = engine::Sprite::create("menu/main_footer_sara_bg.png")) {
        backdrop->setAnchorPoint({0, 1});
        // Uses the button's width, so the backdrop's left edge meets the button's even if the
        // pictures differ in width.
        backdrop->setPosition(width - 3 * dishSize.width, backdrop->getContentSize().height);
        addChild(backdrop.get(), kTagDishBg, kTagDishBg);
    }
    placeInSlot(dish.get(), width, 3);
    addInMenu(this, dish.get(), kTagDish);

    // Frame and bar share this point so that they lie on each other. With a button of 100 by 80
    // and a footer 640 wide it is (345, 100).
    const engine::Vec2 gaugeAt(width - 3 * dishSize.width + 5, dishSize.height + 20);
    if (auto frame = engine::Sprite::create("menu/main_footer_sara_bar0.png")) {
        frame->setAnchorPoint({0, 1});
        frame->setPosition(gaugeAt);
        addChild(frame.get(), kTagGaugeFrame, kTagGaugeFrame);
    }
    if (auto bar = engine::Sprite::create("menu/main_footer_sara_bar1.png")) {
        auto gauge = engine::ProgressTimer::create(bar.get());
        gauge->setType(engine::ProgressTimer::Type::Bar);
        // A midpoint at the left and a change rate in x only make the bar grow from left to right
        // at full height.
        gauge->setMidpoint({0, 0});
        gauge->setBarChangeRate({1, 0});
        gauge->setAnchorPoint({0, 1});
        gauge->setPosition(gaugeAt);
        // Starts from the progress already made, as the footer is built anew for a screen while
        // the count lives on in DataManager.
        gauge->setPercentage(DataManager::getInstance()->getDishWashingPer());
        addChild(gauge.get(), kTagGauge, kTagGauge);
    }
}

void UI::onWash() {
    auto* data = DataManager::getInstance();
    // Judged before this tap is counted: at 97 the tap completes a cycle, at 96 it doesn't yet.
    // Moving the count above this test would end the cycle a tap early.
    if (data->getDishWashingPer() > 96) {
        // The tutorial moves on only if its current state waits for washed dishes; at other times
        // a full cycle leaves it alone.
        if (tutorial_steps::waitsFor(data->getTutorialState(), tutorial_steps::Wait::DishesWashed)) data->incTutorialState();
        data->setWashSpawnFlg(true);
    }
    data->addDishWashingNum();
    // Read again after counting, so the gauge shows this tap. The gauge is missing if its picture
    // couldn't be loaded, and washing still works then.
    if (auto* gauge = getChildByTag<engine::ProgressTimer>(kTagGauge)) gauge->setPercentage(data->getDishWashingPer());
    AudioManager::getInstance()->playSE("bgm_se/blink1.mp3");
    showBubble();
}

void UI::showBubble() {
    // The side the bubble drifts to: 1 follows the path as written, -1 mirrors it.
    const float d = engine::randomInt() % 2 == 0 ? 1.0f : -1.0f;
    const int r = engine::randomInt() % 100;
    auto bubble = engine::Sprite::create("menu/main_footer_sara_awa.png");
    if (!bubble) return;
    bubble->setPosition(visibleSize_.width / 2 - 40 + r, 200);
    engine::BezierConfig path;
    // The points are relative to the bubble's start, as BezierBy expects: it ends 120 higher and
    // 10 to one side, after swaying the other way.
    path.endPosition = {10 * d, 120};
    path.controlPoint1 = {40 * d, 30};
    path.controlPoint2 = {-70 * d, 60};
    // The fade waits 0.8 seconds and takes 0.2, so it ends together with the 1 second rise; the
    // bubble is removed right after.
    auto rise = engine::Spawn::create(engine::BezierBy::create(1.0f, path),
                                      engine::Sequence::create(engine::DelayTime::create(0.8f), engine::FadeOut::create(0.2f)));
    bubble->runAction(engine::Sequence::create(rise, engine::RemoveSelf::create()).get());
    // Quick taps put several bubbles under the same tag, so the tag can't single one out; each
    // removes itself.
    addChild(bubble.get(), kTagBubble, kTagBubble);
}

void UI::showItemWindow() {
    auto* screen = getParent();
    if (!screen) return;
    auto window = Modal::create();
    if (!window) return;
    const float cx = centreX();
    const float cy = centreY();

    auto square = engine::Sprite::createRect({450, 400}, engine::Color3B::black(), 200);
    square->setPosition(cx, cy);
    window->addChild(square.get());

    if (auto cross = engine::Sprite::create("common/window_x.png")) {
        engine::Node* windowNode = window.get();
        auto close = engine::MenuItemSprite::create(cross.get(), nullptr, [windowNode](engine::Ref*) {
            windowNode->runAction(closeWindowAction().get());
        });
        close->setAnchorPoint({1, 1});
        // The square's corner is at 225 and 200 from the centre, so the cross sticks out by 10
        // both ways.
        close->setPosition(cx + 235, cy + 210);
        auto menu = engine::Menu::create(close.get());
        menu->setPosition(0, 0);
        window->addChild(menu.get());
    }
    if (auto bar = engine::Sprite::create("common/window_bar.png")) {
        bar->setPosition(cx, cy + 95);
        window->addChild(bar.get());
    }
    if (auto coupon = engine::Sprite::create("menu/main_coupon.png")) {
        coupon->setPosition(cx, cy + 190);
        window->addChild(coupon.get());
    }

    // Each text is centred in the window, its wrapped lines too.
    auto addText = [&](const std::string& text, engine::Vec2 at, float lineWidth, int tag) {
        auto label = engine::Label::createWithTTF(text, kFont, 30, lineWidth, engine::TextHAlignment::Center);
        label->setPosition(at);
        // A negative tag means that nobody looks the label up later. Only the coupon count gets
        // one, as onUseItem finds it by tag.
        if (tag >= 0) {
            window->addChild(label.get(), tag, tag);
        } else {
            window->addChild(label.get());
        }
        return label;
    };
    addText(tr(texts::kCouponTitle), {cx, cy + 111}, 0, -1);
    addText(tr(texts::kCouponHint), {cx, cy + 45}, 350, -1);
    // Written once when the window opens; it needs no update, because using a coupon closes the
    // window.
    addText(tr(texts::kCouponCount, {std::to_string(DataManager::getInstance()->getCouponNum())}), {cx, cy - 15}, 0,
            kTagItemCount);
    addText(tr(texts::kCouponLimit), {cx, cy - 75}, 290, -1)->setTextColor(engine::Color4B(engine::Color3B::red()));

    showUseBtn(window.get());
    screen->addChild(window.get(), kTagWindow, kTagWindow);
}

void UI::showUseBtn(engine::Node* window) {
    const float cx = centreX();
    const float cy = centreY();
    const bool none = DataManager::getInstance()->getCouponNum() < 1;
    // With no coupon the picture differs but the button still reacts, so that onUseItem can answer
    // with the error sound and the pulsing count.
    auto use = pressedSmallerButton(none ? "common/main_button_1.png" : "common/main_button_0.png",
                                    [this, window](engine::Ref*) { onUseItem(window); });
    if (use) {
        use->setPosition(cx, cy - 145);
        auto menu = engine::Menu::create(use.get());
        menu->setPosition(0, 0);
        window->addChild(menu.get());
    }
    // The caption is a child of the window, added after the button, so it lies over the picture
    // and doesn't shrink with it.
    auto caption = engine::Label::createWithTTF(tr(texts::kUse), kFont, 30);
    caption->setPosition(cx, cy - 150);
    window->addChild(caption.get());
}

void UI::onUseItem(engine::Node* window) {
    auto* data = DataManager::getInstance();
    if (data->getCouponNum() < 1) {
        AudioManager::getInstance()->playSE("bgm_se/error.mp3");
        auto* count = window->getChildByTag(kTagItemCount);
        if (!count) return;
        // Stops a pulse still running and resets the scale, so repeated taps restart the effect
        // and don't pile up.
        count->stopAllActions();
        count->setScale(1);
        count->setColor(engine::Color3B::red());
        // One pulse stretches the height to 1.2 and back in 0.2 seconds; two of them make 0.4, and
        // then the text turns white again.
        auto pulse = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 1.2f), engine::ScaleTo::create(0.1f, 1, 1));
        count->runAction(engine::Sequence::create(engine::Repeat::create(pulse.get(), 2),
                                                  engine::CallFunc::create([count] { count->setColor(engine::Color3B::white()); }))
                             .get());
        return;
    }
    AudioManager::getInstance()->playSE(kButtonSound);
    // Taken off before the callback runs, so whatever the callback reads is already the new count.
    data->subCouponNum();
    // The callback is optional: a footer added without one still spends the coupon and closes the
    // window.
    if (onCouponUsed_) onCouponUsed_();
    window->runAction(closeWindowAction().get());
}
