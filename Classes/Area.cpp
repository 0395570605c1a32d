// The drawer itself: the scroll list of dish rows, their shutters and labels, the open/close
#include "Texts.h"
#include "Utils.h"
// toggle, and the tap rule of the row buttons. The dish window is in AreaWindow.cpp.
#include "Area.h"

#include <algorithm>
#include <cstdio>

#include "AudioManager.h"
#include "ScrollTap.h"
#include "DataManager.h"
#include "LabelFit.h"
#include "Money.h"
#include "TutorialStep.h"
#include "UI.h"
#include "engine/ActionInterval.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kButtonSound = "bgm_se/btn.mp3";
// The count and its counter word stand on the row's light wood: deep red inside their black
// outline, so fill and outline both read on it.
const engine::Color4B kCountInk(110, 30, 20, 255);
// A row's unit price reaches at most this far right, short of the dish's name on its right.
constexpr float kRowPriceRoom = 300;

}  // namespace

engine::RefPtr<engine::Label> Area::makeLabel(const std::string& text, float size, float lineWidth) {
    return engine::Label::createWithTTF(text, kFont, size, lineWidth);
}

// Story files count from 0 but belong to dishes from 1 on: dish 3 reads claimplist/_menu_02.plist.
// Dish 0 has no story, so callers check i >= 1 first.
std::string Area::storyFile(int i) { return Utils::withNumber("claimplist/_menu_%02d.plist", i - 1); }

engine::RefPtr<Area> Area::create(ShopFloorCalls shopFloor) {
    engine::RefPtr<Area> area(new Area());
    area->shopFloor_ = std::move(shopFloor);
    if (!area->init()) return nullptr;
    return area;
}

bool Area::init() {
    if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, 150))) return false;
    // Must be set before showArea, which reads the interior and the dish counts through it.
    data_ = DataManager::getInstance();

    auto list = engine::Layer::create();
    list->setContentSize({visibleSize_.width, kListHeight});
    // The list has to hang in the scroll view before showArea runs, because the row methods find
    // it again through getList and return without drawing when it is missing. The hit sprite comes
    // last, as it copies the finished view's size and position.
    showScrollView(list.get());
    showOpenCloseBtn();
    showArea(list.get());
    showBoudingBoxSprite();
    return true;
}

engine::ScrollView* Area::getScrollView() const { return dynamic_cast<engine::ScrollView*>(Node::getChildByTag(kTagScrollView)); }

// Null until showScrollView has attached the list. Row parts are kept on this node under a base
// tag plus the row number, which is how the redraw methods find them.
engine::Node* Area::getList() const {
    auto* view = getScrollView();
    return view ? view->getChildByTag(kTagList) : nullptr;
}

void Area::showScrollView(engine::Node* list) {
    const float viewHeight = visibleSize_.height - kClosedInset;
    auto view = engine::ScrollView::create({visibleSize_.width, viewHeight});
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setAnchorPoint({0, 0});
    view->setInnerContainerSize({visibleSize_.width, kListHeight});
    view->setBounceable(true);
    view->setName(kScrollViewName);
    view->addChild(list, kTagList, kTagList);
    // Puts the window's top edge at the drawer's top edge, whatever its height. With a visible
    // height of 1136 the window is 316 high and starts 316 below that edge; the rest of the 1450
    // high list is reached by scrolling.
    view->setPosition(0, panelHeight() - viewHeight);
    view->jumpToTop();
    addChild(view.get(), kTagScrollView, kTagScrollView);
}

// Lays a fully transparent rectangle exactly over the scroll view, for rowButtonShows to test
// buttons against. It is a copy, not a link, so it has to be rebuilt after each change of the
// view's size or position, as onToggle and close do.
void Area::showBoudingBoxSprite() {
    auto* view = getScrollView();
    if (!view) return;
    removeChildByTag(kTagHitSprite);
    auto hit = engine::Sprite::createRect(view->getViewSize(), engine::Color3B::white(), 0);
    hit->setAnchorPoint(view->getAnchorPoint());
    hit->setPosition(view->getPosition());
    addChild(hit.get(), kTagHitSprite, kTagHitSprite);
}

void Area::showOpenCloseBtn() {
    if (auto bar = engine::Sprite::create("menu/main_area_close_bg.png")) {
        bar->setAnchorPoint({0, 0.5f});
        bar->setPosition(visibleOrigin_.x, panelHeight() + 5);
        addChild(bar.get());
    }
    auto openPicture = engine::Sprite::create("menu/main_area_open.png");
    auto closePicture = engine::Sprite::create("menu/main_area_close.png");
    if (!openPicture || !closePicture) return;
    const float h = openPicture->getContentSize().height;
    auto openItem = engine::MenuItemSprite::create(openPicture.get());
    auto closeItem = engine::MenuItemSprite::create(closePicture.get());
    auto toggle = engine::MenuItemToggle::createWithCallback([this](engine::Ref*) { onToggle(); }, openItem, closeItem);
    toggle->setAnchorPoint({0, 1});
    // Anchored at its top left and raised by its own height less 7, the toggle stands on the
    // drawer's top edge and overlaps it by 7.
    toggle->setPosition(visibleOrigin_.x, panelHeight() + h - 7);
    auto menu = engine::Menu::create(toggle.get());
    menu->setPosition(0, 0);
    addChild(menu.get(), kTagToggleMenu, kTagToggleMenu);
}

void Area::onToggle() {
    AudioManager::getInstance()->playSE(kButtonSound);
    if (openFlg_ == 1) {
        close();
        return;
    }
    // Opening lifts the whole drawer by kSlide and lets the list window grow downwards by the same
    // amount. A window 316 high becomes 716 high and its bottom moves down 400 inside the drawer,
    // so its top edge keeps its place there and more rows show below.
    runAction(engine::MoveBy::create(0.3f, {0, kSlide}).get());
    // The flag changes at once, while the slide still takes 0.3 s, so isOpen tells where the
    // drawer is heading rather than where it stands.
    openFlg_ = 1;
    if (auto* view = getScrollView()) {
        view->setViewSize({visibleSize_.width, visibleSize_.height - kClosedInset + kSlide});
        view->setPositionY(view->getPositionY() - kSlide);
    }
    showBoudingBoxSprite();
}

void Area::close() {
    // Without this check, closing a closed drawer would push it another 400 down and move the list
    // window out of line with its top edge.
    if (openFlg_ != 1) return;
    runAction(engine::MoveBy::create(0.3f, {0, -kSlide}).get());
    openFlg_ = 0;
    if (auto* view = getScrollView()) {
        // The exact reverse of the change in onToggle; the two must use the same amounts, or the
        // window drifts with each open and close.
        view->setViewSize({visibleSize_.width, visibleSize_.height - kClosedInset});
        view->setPositionY(view->getPositionY() + kSlide);
    }
    showBoudingBoxSprite();
}

// Draws each row from back to front: backdrop, dish picture, frame, and then either the labels and
// plus button or the shutter. Row tops run from 1440 for dish 0 down to 225 for dish 9, whose row
// ends at 90, so ten rows fit into the 1450 high list.
void Area::showArea(engine::Node* list) {
    const float cx = centreX();
    const int interior = data_->getInteriorId();
    for (int i = 0; i < kDishCount; ++i) {
        const float t = rowTop(i);
        if (auto backdrop = engine::Sprite::create(Utils::withNumber("area/main_area_bg_%d.png", interior))) {
            backdrop->setAnchorPoint({0.5f, 1});
            backdrop->setPosition(cx, t);
            list->addChild(backdrop.get());
        }
        if (auto dish = engine::Sprite::create(Utils::withNumber("area/main_area_menu_m_%02d.png", i))) {
            dish->setAnchorPoint({1, 1});
            dish->setPosition(right() - 9, t);
            list->addChild(dish.get());
        }
        if (auto frame = engine::Sprite::create("area/main_area_bg.png")) {
            frame->setAnchorPoint({0.5f, 1});
            frame->setPosition(cx, t);
            list->addChild(frame.get());
        }
        // A count of 0 means not yet developed. Such a row gets no labels here; onOpen adds them
        // when the dish is developed.
        if (data_->getAreaNum(i) != 0) {
            showName(i);
            showAreaNum(i);
            showUnitPrice(i);
            showMiniature(i);
            showPlusBtn(i);
        } else {
            showBlind(list, {cx, t}, i);
        }
    }
}

// Unlike the count and the price, the name carries no tag and replaces nothing, so a second call
// for the same row would lay a second label over the first. It is drawn once, when the row first
// appears developed.
void Area::showName(int i) {
    auto* list = getList();
    if (!list) return;
    auto label = makeLabel(data_->getAreaName(i), 20);
    label->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
    label->setAnchorPoint({1, 1});
    label->setPosition(visibleSize_.width - 80, rowTop(i) - 10);
    list->addChild(label.get());
}

void Area::showAreaNum(int i) {
    auto* list = getList();
    if (!list) return;
    // Removing the old pair first makes this method a redraw as well, used after each change of
    // the count.
    list->removeChildByTag(kTagSuffix + i);
    list->removeChildByTag(kTagCount + i);
    const float t = rowTop(i);
    const engine::Color4B black(0, 0, 0, 255);

    auto count = makeLabel(std::to_string(data_->getAreaNum(i)), 70);
    count->setTextColor(kCountInk);
    count->enableOutline(black, 3);
    // The number ends at this x and the counter word starts there, so the number grows to the left
    // with more digits and the two stay side by side.
    count->setAnchorPoint({1, 0});
    count->setPosition(visibleSize_.width - 120, t - 130);
    list->addChild(count.get(), kTagCount + i, kTagCount + i);

    auto suffix = makeLabel(data_->getAreaSuffix(i), 26);
    suffix->setTextColor(kCountInk);
    suffix->enableOutline(black, 3);
    suffix->setAnchorPoint({0, 0});
    suffix->setPosition(visibleSize_.width - 120, t - 125);
    list->addChild(suffix.get(), kTagSuffix + i, kTagSuffix + i);
}

void Area::showUnitPrice(int i) {
    auto* list = getList();
    if (!list) return;
    list->removeChildByTag(kTagRowPrice + i);
    auto label = makeLabel(tr(texts::kUnitPrice, {money::toText(data_->getUnitPrice(i))}), 20);
    label->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
    label->setAnchorPoint({0, 0});
    // Starts 290 left of the centre; with at most kRowPriceRoom of width the text ends no further
    // than 10 right of it.
    label->setPosition(visibleSize_.width / 2 - 290, rowTop(i) - 32);
    fitLabelWidth(*label, kRowPriceRoom);
    list->addChild(label.get(), kTagRowPrice + i, kTagRowPrice + i);
}

void Area::redrawAllUnitPrice() {
    for (int i = 0; i < kDishCount; ++i)
        if (data_->getAreaNum(i) > 0) showUnitPrice(i);
}

// Shows the count as small pictures in up to three rows of seven, each row higher and smaller than
// the one before. The whole layer is thrown away and rebuilt on each call, found by its name.
void Area::showMiniature(int i) {
    auto* list = getList();
    if (!list) return;
    list->removeChildByName(miniatureName(i));
    auto layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize_.width, kRowHeight);
    layer->setPosition(centreX(), rowTop(i) - kRowHeight);
    list->addChild(layer.get(), kTagMiniature + i, kTagMiniature + i);
    layer->setName(miniatureName(i));

    const std::string picture = Utils::withNumber("area/main_area_menu_s_%02d.png", i);
    // More than 21 portions still draw 21 pictures.
    const int n = std::min(data_->getAreaNum(i), kMaxMiniatures);
    float x = 100, y = 35, scale = 1.0f;
    int z = 100;
    for (int u = 0; u < n; ++u) {
        // Each row starts at its own x and steps 60 to the left: pictures 0 to 6 run from 100 to
        // -260, 7 to 13 from 130 to -230, and 14 to 20 from 160 to -200. The x values count from
        // the screen's centre, where the layer's left edge lies.
        if (u == 7) {
            x = 130, y = 55, scale = 0.85f;
        } else if (u == 14) {
            x = 160, y = 70, scale = 0.7f;
        } else if (u >= 1) {
            x -= 60;
        }
        auto bowl = engine::Sprite::create(picture);
        if (!bowl) return;
        bowl->setPosition(x, y);
        bowl->setScale(scale);
        layer->addChild(bowl.get(), z);
        // Later pictures go behind earlier ones, so the smaller upper rows look further away.
        --z;
    }
}

void Area::showPlusBtn(int i) {
    auto* list = getList();
    if (!list) return;
    list->removeChildByTag(kTagPlus + i);
    auto plus = engine::Button::create("area/main_area_menu_plus.png");
    if (!plus) return;
    plus->setPosition({right() - 87, rowTop(i) - 65});
    ScrollTap::attach(plus.get(), [this, i] { onRowTapped(i, false); });
    list->addChild(plus.get(), kTagPlus + i, kTagPlus + i);
}

// The position is the middle of the row's top edge, and the parts hang below it; -67 is about half
// the row height. openBlind finds the slats and the button by the names given here, while
// onRowTapped finds the button by tag, so both must be kept.
void Area::showBlind(engine::Node* list, engine::Vec2 position, int i) {
    auto shutter = engine::Layer::create();
    shutter->setContentSize({visibleSize_.width, kRowHeight});
    shutter->setPosition(position);
    shutter->setName(blindName(i));

    if (auto cover = engine::Sprite::create("area/main_area_secret_2.png")) {
        cover->setPosition(0, -67);
        shutter->addChild(cover.get(), -1);
    }
    for (int k = 0; k < 7; ++k) {
        auto slat = engine::Sprite::create("area/main_area_secret_0.png");
        if (!slat) continue;
        // Slats stand 16 apart, from -22 for the top one to -118 for the bottom one, each lying
        // over the one above it. The distances in openBlind are worked out from these positions.
        slat->setPosition(0, -22 - 16.0f * static_cast<float>(k));
        shutter->addChild(slat.get(), k, slatName(i, k));
    }
    if (auto button = engine::Button::create("area/main_area_secret_1.png")) {
        button->setPosition({0, -67});
        ScrollTap::attach(button.get(), [this, i] { onRowTapped(i, true); });
        shutter->addChild(button.get(), kTagBlindButton + i, kTagBlindButton + i);
        button->setName(blindButtonName(i));
    }
    list->addChild(shutter.get(), kTagBlind + i, kTagBlind + i);
}

void Area::onRowTapped(int i, bool shutter) {

    // During the tutorial a tap counts only at the step that waits for it: a shutter while the
    // first dish is to be opened, a plus button while a portion is to be made.
    if (!data_->getTutorialEndFlg()) {
        using tutorial_steps::Wait;
        if (!tutorial_steps::waitsFor(data_->getTutorialState(), shutter ? Wait::FirstDishOpened : Wait::OkThenDishMade))
            return;
    }

    auto* list = getList();
    if (!list) return;
    // The button is looked up again at each tap, so a tap on a row whose button has gone finds
    // nothing and is dropped.
    const engine::Node* target = nullptr;
    if (shutter) {
        if (auto* layer = list->getChildByTag(kTagBlind + i)) target = layer->getChildByTag(kTagBlindButton + i);
    } else {
        target = list->getChildByTag(kTagPlus + i);
    }
    if (!target || !rowButtonShows(target)) {
        engine::log("false !!!!!!!!!!");
        return;
    }
    engine::log("true!!!!!!!!!!!!");
    AudioManager::getInstance()->playSE(kButtonSound);
    showAreaWindow(i);
}

// Compares world rectangles, because the button lies in the scrolled list and the footer hangs on
// the shop floor. Any overlap with the list window is enough, so a half-scrolled button still
// works, but any overlap with the lowered footer refuses it.
bool Area::rowButtonShows(const engine::Node* button) const {
    const auto* hit = Node::getChildByTag(kTagHitSprite);
    if (!hit) return false;
    const engine::Rect a = worldRect(button);
    if (!a.intersectsRect(worldRect(hit))) return false;

    const engine::Node* footer = shopFloor() ? shopFloor()->getChildByTag(UI::kTagFooter) : nullptr;
    const engine::Node* footerBg = footer ? footer->getChildByTag(UI::kTagUiBg) : nullptr;
    // Without a footer nothing can cover the row, so the list window alone decides.
    if (!footerBg) return true;
    engine::Rect c = worldRect(footerBg);
    // Lowers the footer's upper edge, as the rectangle's origin is at its bottom: a footer 100
    // high blocks its lower 70. The floor of 0 keeps a footer lower than 30 from getting a
    // negative height.
    c.size.height = std::max(0.0f, c.size.height - kFooterOverlap);
    return !a.intersectsRect(c);
}
