// The dish window of the drawer: developing a dish (the shutter rolls up and its story plays),
// making one or ten more portions, and the refusal when the money is short.
#include <cstdio>

#include "Area.h"
#include "AudioManager.h"
#include "Claim.h"
#include "DataManager.h"
#include "LabelFit.h"
#include "Modal.h"
#include "Money.h"
#include "Texts.h"
#include "TutorialStep.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kButtonSound = "bgm_se/btn.mp3";
constexpr const char* kErrorSound = "bgm_se/error.mp3";
constexpr const char* kCurtainSound = "bgm_se/curtain-open1.mp3";
constexpr const char* kEnabledButton = "common/main_button_0.png";
constexpr const char* kGreyButton = "common/main_button_1.png";

// A window button whose pressed look is its picture at 0.95, alone in a menu at (0, 0).
void addWindowButton(engine::Node* window, const std::string& image, engine::Vec2 at, engine::Vec2 anchor,
                     engine::MenuItem::Callback callback) {
    auto normal = engine::Sprite::create(image);
    auto pressed = engine::Sprite::create(image);
    if (!normal || !pressed) return;
    pressed->setScale(0.95f);
    auto item = engine::MenuItemSprite::create(normal.get(), pressed.get(), std::move(callback));
    item->setAnchorPoint(anchor);
    item->setPosition(at);
    // Each button's menu is a direct child of the window, which is where disableMenus looks for
    // it.
    auto menu = engine::Menu::create(item.get());
    menu->setPosition(0, 0);
    window->addChild(menu.get());
}

// A tag of 0 or more also serves as the drawing order. The cost label is the one text that gets a
// tag, because refuse has to find it again.
void addText(engine::Node* window, engine::RefPtr<engine::Label> label, engine::Vec2 at, engine::Vec2 anchor, int tag = -1) {
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    if (tag >= 0) {
        window->addChild(label.get(), tag, tag);
    } else {
        window->addChild(label.get());
    }
}

// The cost stands from 200 left of the window's centre to 10 inside its right edge (the
// window is 500 wide); a long cost shrinks into that.
engine::RefPtr<engine::Label> costLabel(const std::string& text) {
    auto label = engine::Label::createWithTTF(text, Area::kFont, 30);
    fitLabelWidth(*label, 200 + 250 - 10);
    return label;
}

// Once accepted, a second tap on the shrinking window must not develop the dish again.
void disableMenus(engine::Node* window) {
    for (const auto& child : window->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) menu->setEnabled(false);
}

}  // namespace

// Builds the window from the money and count of this moment, and nothing in it updates itself
// later; that is why onMake removes it and calls here again. It hangs on the shop floor rather
// than in the drawer, so it does not slide along, and without a parent nothing opens.
void Area::showAreaWindow(int i) {
    auto* floor = shopFloor();
    if (!floor) return;
    auto window = Modal::create();
    if (!window) return;
    const float cx = centreX();
    const float cy = centreY();
    const int count = data_->getAreaNum(i);
    // The close button's callback keeps this plain pointer. A RefPtr there would let the window
    // own itself through its own button, and it would not be freed.
    engine::Node* windowNode = window.get();

    auto square = engine::Sprite::createRect({500, 500}, engine::Color3B::black(), 200);
    square->setPosition(cx, cy);
    window->addChild(square.get());

    addWindowButton(window.get(), "common/window_x.png", {cx + 260, cy + 260}, {1, 1}, [windowNode](engine::Ref*) {
        AudioManager::getInstance()->playSE(kButtonSound);
        windowNode->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f),
                                                       engine::ScaleTo::create(0.1f, 0.1f, 0.1f),
                                                       engine::RemoveSelf::create())
                                  .get());
    });

    char picture[64];
    // An undeveloped dish shows its "_s" picture: dish 3 gives area/main_area_menu_l_03_s.png at
    // count 0 and area/main_area_menu_l_03.png from count 1 on.
    std::snprintf(picture, sizeof picture, "area/main_area_menu_l_%02d%s.png", i, count < 1 ? "_s" : "");
    if (auto dish = engine::Sprite::create(picture)) {
        dish->setPosition(cx, cy + 220);
        window->addChild(dish.get());
    }
    if (auto bar = engine::Sprite::create("common/window_bar.png")) {
        bar->setPosition(cx, cy + 70);
        bar->setScaleX(1.1f);
        window->addChild(bar.get());
    }

    // This is the price of a single portion, also in the window that offers ten.
    const std::string cost = data_->getFormatAddAreaCoinNum(i);
    if (count < 1) {
        addText(windowNode, makeLabel("??????", 30), {cx, cy + 100}, {0.5f, 0.5f});
        addText(windowNode, costLabel(tr(texts::kDevelopCost, {cost})), {cx - 200, cy + 40}, {0, 1}, kTagCostLabel);
        addText(windowNode, makeLabel(data_->getAreaUndevelopedDetail(i), 30, 400), {cx - 200, cy - 40}, {0, 1});
        showOpenBtn(windowNode, i);
        addText(windowNode, makeLabel(tr(texts::kSell), 26), {cx, cy - 180}, {0.5f, 1});
    } else {
        addText(windowNode, makeLabel(data_->getAreaName(i), 30), {cx, cy + 100}, {0.5f, 0.5f});
        addText(windowNode, costLabel(tr(texts::kMakeCost, {cost})), {cx - 200, cy + 10}, {0, 0}, kTagCostLabel);
        addText(windowNode, makeLabel(tr(texts::kMadeCount, {std::to_string(count)}), 30), {cx - 200, cy}, {0, 1});
        addText(windowNode, makeLabel(data_->getAreaDetail(i), 24, 400), {cx - 200, cy - 40}, {0, 1});
        showMakeBtn(windowNode, i);
        showMake10Btn(windowNode, i);
        // True from 100 portions on, the same limit at which showMakeBtn turns grey.
        if (count > kMaxCount - 1) {
            auto limit = makeLabel(tr(texts::kMadeLimit), 26);
            limit->setTextColor(engine::Color4B(engine::Color3B::red()));
            addText(windowNode, limit, {cx, cy - 145}, {0.5f, 0.5f});
        }
        addText(windowNode, makeLabel(tr(texts::kMake), 26), {cx - 70, cy - 180}, {1, 1});
        addText(windowNode, makeLabel(tr(texts::kMakeTen), 26), {cx + 40, cy - 180}, {0, 1});
    }
    floor->addChild(window.get(), kTagWindow, kTagWindow);
}

// The colour is chosen once, when the window is drawn, but the grey button can still be tapped:
// onOpen compares the money again and answers a shortage with refuse.
void Area::showOpenBtn(engine::Node* window, int i) {
    const bool short_ = data_->getCoinNum() < data_->getAddAreaCoinNum(i);
    addWindowButton(window, short_ ? kGreyButton : kEnabledButton, {centreX(), centreY() - 160}, {0.5f, 1},
                    [this, window, i](engine::Ref*) { onOpen(window, i); });
}

void Area::showMakeBtn(engine::Node* window, int i) {
    const bool refused = data_->getCoinNum() < data_->getAddAreaCoinNum(i) || data_->getAreaNum(i) > kMaxCount - 1;
    // Anchored at its right edge 10 left of the centre, while the button for ten is anchored at
    // its left edge 10 right of it, which leaves a gap of 20.
    addWindowButton(window, refused ? kGreyButton : kEnabledButton, {centreX() - 10, centreY() - 160}, {1, 1},
                    [this, window, i](engine::Ref*) {
                        // Checked again at the tap, since money and count may differ from when the
                        // colour was chosen.
                        const bool canMake =
                            data_->getCoinNum() >= data_->getAddAreaCoinNum(i) && data_->getAreaNum(i) <= kMaxCount - 1;
                        if (!canMake) {
                            refuse(window);
                            return;
                        }
                        onMake(i, 1);
                    });
}

void Area::showMake10Btn(engine::Node* window, int i) {
    const engine::Vec2 at(centreX() + 10, centreY() - 160);
    // All ten portions must fit under the limit: at 90 the button works and leads to exactly 100,
    // at 91 it is grey however much money there is.
    const bool canMakeTen = data_->getCoinNum() >= data_->getAdd10AreaCoinNum(i) && data_->getAreaNum(i) <= kMaxCount - 10;
    if (!canMakeTen) {
        // Here grey is a bare picture without a menu, so a tap on it does nothing, unlike the grey
        // buttons for one portion and for developing, which sound the refusal.
        if (auto plain = engine::Sprite::create(kGreyButton)) {
            plain->setAnchorPoint({0, 1});
            plain->setPosition(at);
            window->addChild(plain.get());
        }
        return;
    }
    addWindowButton(window, kEnabledButton, at, {0, 1}, [this, i](engine::Ref*) {
        // The money may have changed since the window was drawn.
        if (data_->getCoinNum() < data_->getAdd10AreaCoinNum(i) || data_->getAreaNum(i) > kMaxCount - 10) return;
        onMake(i, 10);
    });
}

// Checks neither money nor limit; the button callbacks must have done so. Any number of portions
// other than 1 is charged the price for ten.
void Area::onMake(int i, int portions) {
    // Read before the count changes, so the amount taken is the one the caller compared with the
    // money.
    const Money cost = portions == 1 ? data_->getAddAreaCoinNum(i) : data_->getAdd10AreaCoinNum(i);
    AudioManager::getInstance()->playSE(kButtonSound);
    data_->setAreaNum(i, data_->getAreaNum(i) + portions);
    data_->subCoinNum(cost);
    data_->save();

    showMiniature(i);
    showAreaNum(i);
    showUnitPrice(i);
    auto* floor = shopFloor();
    // The tapped button belongs to this window, so the old window must not be used after this
    // line, neither here nor in the callback that called. It also has to go before showAreaWindow
    // puts a new one at the same tag.
    if (floor) floor->removeChildByTag(kTagWindow);
    if (shopFloor_.unitPriceChanged) shopFloor_.unitPriceChanged();

    // When the tutorial waits for this portion, the step advances and the window stays closed.
    // Otherwise the window comes back with the new count and cost, ready for another tap.
    if (portions == 1 && tutorial_steps::waitsFor(data_->getTutorialState(), tutorial_steps::Wait::OkThenDishMade)) {
        data_->incTutorialState();
    } else {
        showAreaWindow(i);
    }
    // The earlier save holds the count and the money; this one also keeps the tutorial step.
    data_->save();
}

void Area::onOpen(engine::Node* window, int i) {
    if (!data_->getTutorialEndFlg() && !tutorial_steps::waitsFor(data_->getTutorialState(), tutorial_steps::Wait::FirstDishOpened))
        return;
    const Money cost = data_->getAddAreaCoinNum(i);
    if (data_->getCoinNum() < cost) {
        refuse(window);
        return;
    }
    disableMenus(window);
    AudioManager::getInstance()->playSE(kButtonSound);
    data_->setAreaNum(i, data_->getAreaNum(i) + 1);
    data_->subCoinNum(cost);
    data_->save();

    // The shutter starts to roll up while the row is drawn behind it. The row's parts have lower
    // drawing orders than the shutter (at most 176 for a plus button, at least 187 for a shutter),
    // so they come into view as the slats rise.
    openBlind(i);
    showName(i);
    showAreaNum(i);
    // Refreshes the prices of all developed rows, this one included, so no separate showUnitPrice
    // call is needed.
    redrawAllUnitPrice();
    showMiniature(i);
    showPlusBtn(i);

    // Dish 0 has no story file, so it is left out here just as in playStory.
    if (i >= 1) data_->setShowStoryDate(data_->getStoryKey(storyFile(i)));
    if (shopFloor_.unitPriceChanged) shopFloor_.unitPriceChanged();
    if (shopFloor_.goalChanged) shopFloor_.goalChanged();

    // The window shrinks to nothing in 0.2 s but stays on the shop floor for another second, while
    // the shutter finishes. Then the story starts and the window removes itself. Both share
    // kTagWindow for that moment, which does no harm because RemoveSelf takes away its own node
    // and does not search by tag.
    window->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f), engine::ScaleTo::create(0.1f, 0, 0),
                                               engine::DelayTime::create(1), engine::CallFunc::create([this, i] { playStory(i); }),
                                               engine::RemoveSelf::create())
                          .get());
}

void Area::playStory(int i) {
    if (i < 1) return;
    auto* floor = shopFloor();
    if (!floor || !shopFloor_.storeChanged) return;
    auto player = Claim::create();
    if (!player) return;
    player->loadFile(storyFile(i));
    floor->addChild(player.get(), kTagWindow, kTagWindow);
    player->start();
    player->setCallBack(shopFloor_.storeChanged);
}

void Area::refuse(engine::Node* window) {
    AudioManager::getInstance()->playSE(kErrorSound);
    auto* label = window->getChildByTag(kTagCostLabel);
    if (!label) return;
    // Drops a pulse still running from an earlier tap; otherwise its last step would turn the text
    // white in the middle of the new one. A pulse lasts 0.2 s and runs twice, so the red stays for
    // 0.4 s.
    label->stopAllActions();
    label->setScale(1);
    label->setColor(engine::Color3B::red());
    auto pulse = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 1.2f), engine::ScaleTo::create(0.1f, 1, 1));
    label->runAction(engine::Sequence::create(engine::Repeat::create(pulse.get(), 2),
                                              engine::CallFunc::create([label] { label->setColor(engine::Color3B::white()); }))
                         .get());
}

// Meant for an undeveloped dish: it sets the count to 1, which repeats what onOpen has just stored
// but would throw away a larger count.
void Area::openBlind(int i) {
    AudioManager::getInstance()->playSE(kCurtainSound);
    data_->setAreaNum(i, 1);
    data_->save();

    auto* list = getList();
    auto* shutter = list ? list->getChildByTag(kTagBlind + i) : nullptr;
    if (shutter) {
        if (auto* button = shutter->getChildByName(blindButtonName(i)))
            button->runAction(engine::Sequence::create(engine::FadeOut::create(0.4f), engine::RemoveSelf::create()).get());
        // The bottom slat starts first and travels furthest. Slat 6 waits 0.4 s and rises 95 in
        // 0.6 s, from -118 to -23; slat 5 waits 0.5 s and rises 79 in 0.5 s, from -102 to -23.
        // Delay and travel always add up to 1 s, so the slats gather at the top together. A change
        // to the spacing in showBlind has to be carried over here.
        for (int k = 6; k >= 0; --k) {
            auto* slat = shutter->getChildByName(slatName(i, k));
            if (!slat) continue;
            const float s = static_cast<float>(6 - k);
            slat->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f + 0.1f * s),
                                                     engine::MoveBy::create(0.6f - 0.1f * s, {0, 95 - 16 * s}),
                                                     engine::RemoveSelf::create())
                                .get());
        }
        // Takes away the cover and whatever is left of the shutter at 1 s, just when the slats
        // arrive.
        shutter->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::RemoveSelf::create()).get());
    }
    if (tutorial_steps::waitsFor(data_->getTutorialState(), tutorial_steps::Wait::FirstDishOpened)) data_->incTutorialState();
}
