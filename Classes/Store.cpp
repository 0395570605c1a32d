/*
 * Fills one page of the history screen with a scrolling list of banners in two sections, each with
 * a title and a count. What is open comes from two ids in data_: an index up to the id is open, a
 * higher one is locked. A tap passes through onBannerTapped to the window method of its section,
 * which compares with the id again and hands the result to showLookWindow. That window hangs on
 * the history screen, not on this page, and removes itself when closed.
 */
#include "Store.h"
#include "Texts.h"
#include "Utils.h"

#include <cstdio>
#include <string>

#include "AudioManager.h"
#include "ScrollTap.h"
#include "DataManager.h"
#include "Modal.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Button.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kLockBanner = "history/collection_shop_listicon_lock.png";

// A label that can't be made is skipped, so the rest of the window still appears.
void addCentredLabel(engine::Node* window, const std::string& text, float size, engine::Vec2 at, float lineWidth = 0) {
    auto label = engine::Label::createWithTTF(text, HistoryBase::kFont, size, lineWidth);
    if (!label) return;
    label->setPosition(at);
    window->addChild(label.get());
}

}  // namespace

// The list comes first because titles, counts and banners are all placed from its content height.
bool Store::init() {
    if (!engine::Layer::init()) return false;
    fillBaseFields();
    auto list = makeList(kListHeight);
    showPanel(kPanelHeight);
    showScrollView(list.get());
    showTitle(list.get());
    showIcon(list.get());
    return true;
}

void Store::showTitle(engine::Node* list) {
    // Offsets run down from the list's top: at a height of 560 the titles stand at 480 and 180.
    const float listH = list->getContentSize().height;
    addSectionTitle(list, tr(texts::kStoreSites), listH - 80);
    addSectionTitle(list, tr(texts::kStoreLooks), listH - 380);
    showAchievement(list);
}

void Store::showAchievement(engine::Node* list) {
    const float listH = list->getContentSize().height;
    // The ids count from 0, so id 0 already means one look reached and shows 1 of 3.
    addAchievement(list, data_->getSceneryId() + 1, kSceneries, listH - 70);
    addAchievement(list, data_->getInteriorId() + 1, kInteriors, listH - 370);
}

void Store::showIcon(engine::Node* list) {
    const float listH = list->getContentSize().height;
    // Banners are 70 apart: at height 560 the sceneries stand at 420, 350 and 280, the interiors
    // at 120 and 50. A fourth scenery would land at 210, close above the second title at 180, so
    // more of them means moving the lower section and raising kListHeight.
    for (int i = 0; i < kSceneries; ++i) addBanner(list, Section::Scenery, i, listH - 140 - 70 * static_cast<float>(i));
    for (int j = 0; j < kInteriors; ++j) addBanner(list, Section::Interior, j, listH - 440 - 70 * static_cast<float>(j));
}

void Store::addBanner(engine::Node* list, Section section, int index, float y) {
    const bool scenery = section == Section::Scenery;
    // With a scenery id of 1, banners 0 and 1 are open and 2 is locked.
    const bool locked = index > (scenery ? data_->getSceneryId() : data_->getInteriorId());
    const std::string image =
        locked ? kLockBanner
               : Utils::withNumber(scenery ? "history/collection_shop_listicon_%d.png" : "history/collection_shop_listicon_in_%d.png",
                             index);
    auto banner = engine::Button::create(image);
    if (!banner) return;
    banner->setAnchorPoint({0, 0});
    banner->setPosition(25, y);
    // Section and index are captured by value, so each banner keeps its own after the loop has
    // moved on.
    ScrollTap::attach(banner.get(), [this, section, index] { onBannerTapped(section, index); });
    list->addChild(banner.get());
}

void Store::onBannerTapped(Section section, int index) {
    AudioManager::getInstance()->playSE("bgm_se/btn.mp3");
    if (section == Section::Scenery) {
        showSceneryWindow(index);
    } else {
        showInteriorWindow(index);
    }
}

void Store::showSceneryWindow(int scenery) {
    const bool locked = scenery > data_->getSceneryId();
    // Name and detail are looked up only for an open look; the picture path is always built, but
    // the locked window doesn't use it.
    showLookWindow(locked, locked ? "" : data_->getSceneryName(scenery), locked ? "" : data_->getSceneryDetail(scenery),
                   Utils::withNumber("history/collection_shop_icon_%d.png", scenery));
}

void Store::showInteriorWindow(int interior) {
    const bool locked = interior > data_->getInteriorId();
    showLookWindow(locked, locked ? "" : data_->getInteriorName(interior),
                   locked ? "" : data_->getInteriorDetail(interior),
                   Utils::withNumber("history/collection_shop_icon_i_%d.png", interior));
}

void Store::showLookWindow(bool locked, const std::string& name, const std::string& detail,
                           const std::string& picture) {
    auto* history = screen();
    if (!history) return;
    auto window = Modal::create();
    if (!window) return;
    // The frame goes in first so that texts and picture are drawn over its black square.
    showWindowFrame(window.get(), locked);
    const float cx = centreX();
    const float cy = centreY();
    if (locked) {
        addCentredLabel(window.get(), tr(texts::kStoreLockedTitle), 60, {cx, cy + 50});
        addCentredLabel(window.get(), tr(texts::kStoreLockedHint), 30, {cx, cy - 50});
    } else {
        addCentredLabel(window.get(), name, 40, {cx, cy + 20});
        // Wrapped at 400 to stay inside the 500 wide window.
        addCentredLabel(window.get(), detail, 30, {cx, cy - 50}, 400);
        if (auto sprite = engine::Sprite::create(picture)) {
            sprite->setPosition(cx, cy + 120);
            window->addChild(sprite.get());
        }
    }
    history->addChild(window.get(), kTagWindow, kTagWindow);
}

void Store::showWindowFrame(engine::Node* window, bool locked) {
    const float cx = centreX();
    const float cy = centreY();
    const float height = locked ? kLockedWindowHeight : kWindowHeight;
    auto square = engine::Sprite::createRect({kWindowWidth, height}, engine::Color3B::black());
    square->setPosition(cx, cy);
    window->addChild(square.get());

    // The callback keeps a bare pointer: the button sits inside the window, so an owning reference
    // would make a cycle that never frees either.
    auto close = engine::MenuItemImage::create("common/window_x.png", "common/window_x.png", [window](engine::Ref*) {
        AudioManager::getInstance()->playSE("bgm_se/btn.mp3");
        // The window flattens, then shrinks to a point, and is removed last, after 0.2 seconds in
        // all.
        window->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f),
                                                   engine::ScaleTo::create(0.1f, 0.1f, 0.1f), engine::RemoveSelf::create())
                              .get());
    });
    if (!close) return;
    close->setAnchorPoint({1, 1});
    // Anchored by its own top right corner to the frame's: half the width and half the chosen
    // height from the centre, so 250 and 275 for an open look.
    close->setPosition(cx + kWindowWidth / 2, cy + height / 2);
    auto menu = engine::Menu::create(close.get());
    menu->setPosition(0, 0);
    window->addChild(menu.get());
}
