/*
 * Builds a scrolling grid of customer icons and opens a modal window for the one tapped. Setup
 * sizes the list from the number of kinds, then hangs the title, count and icons from its top
 * edge. A tap carries the kind's index to a choice between the lock notice and the detail window,
 * and both get their frame from the same helper before adding their own text. What is shown is
 * read from the data manager when it is drawn, so icons already laid out don't follow later
 * changes.
 */
#include "Customer.h"
#include "Texts.h"
#include "Utils.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "AudioManager.h"
#include "ScrollTap.h"
#include "DataManager.h"
#include "Modal.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

constexpr int kColumns = 3;
constexpr float kCellSize = 120;
constexpr float kFirstRowOffset = 10;
constexpr int kRowsInFixedHeight = 8;
// Icons stand centred on their row line, so the last row needs half a cell below it to be
// seen whole when the list is scrolled to its end.
constexpr float kRoomBelowLastRow = kCellSize / 2;

// Anchored at its top left corner, so `at` is where the text starts and longer text grows right
// and down. A label that can't be made is left out and the window stays usable.
void addWindowLabel(engine::Node* window, const std::string& text, float size, engine::Vec2 at, float lineWidth) {
    auto label = engine::Label::createWithTTF(text, HistoryBase::kFont, size, lineWidth);
    if (!label) return;
    label->setAnchorPoint({0, 1});
    label->setPosition(at);
    window->addChild(label.get());
}

}  // namespace

// The division rounds up, so a partly filled row counts as a whole one. With 24 kinds there are 8
// rows and the height is 970 + 0 + 60 = 1030; a 25th kind starts row 9 and makes it 970 + 120 + 60
// = 1150.
float Customer::listHeight() const {
    const int rows = (data_->getCustomerNum() + kColumns - 1) / kColumns;
    return kListHeight + kCellSize * static_cast<float>(std::max(0, rows - kRowsInFixedHeight)) + kRoomBelowLastRow;
}

bool Customer::init() {
    if (!engine::Layer::init()) return false;
    fillBaseFields();
    // The title, count and icons below are placed by the list's content height, so it has to be
    // final before they are added.
    auto list = makeList(listHeight());
    showScrollView(list.get());
    showTitle(list.get());
    showAchievement(list.get());
    showIcon(list.get());
    showPanel(viewHeight());
    return true;
}

void Customer::showTitle(engine::Node* list) {
    addSectionTitle(list, tr(texts::kCustomerList), list->getContentSize().height - 80);
}

void Customer::showAchievement(engine::Node* list) {
    addAchievement(list, data_->getOpenCustomerNum(), data_->getCustomerNum(),
                   list->getContentSize().height - 50 - 20);
}

void Customer::showIcon(engine::Node* list) {
    const float listH = list->getContentSize().height;
    float x = 100;
    float rowOffset = kFirstRowOffset;
    for (int i = 0; i < data_->getCustomerNum(); ++i) {
        // Also true for the first icon, so row one lies 10 + 120 = 130 below the top and row eight
        // at 970. The columns stand at x 100, 220 and 340.
        if (i % kColumns == 0) {
            rowOffset += kCellSize;
            x = 100;
        }
        const engine::Vec2 at(x, listH - rowOffset);
        // Advanced before the icon is made, so a missing picture leaves a gap and later icons keep
        // their places.
        x += kCellSize;

        const std::string image = Utils::withNumber("history/collection_mob_listicon_%02d", i) +
                                  (data_->isOpenCustomer(i) ? "" : "_s") + ".png";
        auto icon = engine::Button::create(image);
        if (!icon) continue;
        icon->setPosition(at);
        ScrollTap::attach(icon.get(), [this, i] { onIconTapped(i); });
        list->addChild(icon.get());

        // Both marks are added after the icon at the same point, to be drawn over it; a rare kind
        // that is locked gets both, the lock last.
        if (data_->isRareCustomer(i)) {
            if (auto rare = engine::Sprite::create("history/collection_mob_listicon_r.png")) {
                rare->setPosition(at);
                list->addChild(rare.get());
            }
        }
        if (data_->isLockCustomer(i)) {
            if (auto lock = engine::Sprite::create("history/collection_mob_listicon_lock.png")) {
                lock->setPosition(at);
                list->addChild(lock.get());
            }
        }
    }
}

void Customer::onIconTapped(int index) {
    AudioManager::getInstance()->playSE("bgm_se/btn.mp3");
    // The lock is tested first, so a locked kind gets the notice even if it has been met.
    if (data_->isLockCustomer(index)) {
        showLockWindow();
    } else {
        showCustomerWindow(index);
    }
}

// Returns null when there is no history screen or the window can't be made; callers then show
// nothing.
engine::Node* Customer::openWindow(float width, float height) {
    auto* history = screen();
    if (!history) return nullptr;
    auto window = Modal::create();
    if (!window) return nullptr;
    const float cx = centreX();
    const float cy = centreY();

    auto square = engine::Sprite::createRect({width, height}, engine::Color3B::black());
    square->setPosition(cx, cy);
    window->addChild(square.get());

    // A plain pointer, because the close button lives inside the window: an owning one in its
    // callback would keep the window alive through its own child.
    engine::Node* windowNode = window.get();
    auto close = engine::MenuItemImage::create("common/window_x.png", "common/window_x.png", [windowNode](engine::Ref*) {
        AudioManager::getInstance()->playSE("bgm_se/btn.mp3");
        // Flattens the window to a tenth of its height, then narrows it to match, and removes it
        // after 0.2 seconds in all.
        windowNode->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f),
                                                       engine::ScaleTo::create(0.1f, 0.1f, 0.1f),
                                                       engine::RemoveSelf::create())
                                  .get());
    });
    if (close) {
        close->setAnchorPoint({1, 1});
        close->setPosition(cx + width / 2, cy + height / 2);
        auto menu = engine::Menu::create(close.get());
        menu->setPosition(0, 0);
        window->addChild(menu.get());
    }
    // From here the history screen holds the window, so the plain pointer returned stays good
    // while callers fill it.
    history->addChild(window.get(), kTagWindow, kTagWindow);
    return windowNode;
}

void Customer::showLockWindow() {
    engine::Node* window = openWindow(500, 300);
    if (!window) return;
    const float cx = centreX();
    const float cy = centreY();
    addWindowLabel(window, tr(texts::kNotMetYet), 60, {cx - 180, cy + 50}, 0);
    addWindowLabel(window, tr(texts::kNotMetHint), 30, {cx - 180, cy - 20}, 300);
}

void Customer::showCustomerWindow(int index) {
    engine::Node* window = openWindow(550, 550);
    if (!window) return;
    const float cx = centreX();
    const float cy = centreY();
    const bool met = data_->isOpenCustomer(index);
    const std::string collabo = data_->getCustomerUrlScheme(index);

    const std::string picture = Utils::withNumber(met ? "mob/mob_%02d.png" : "mob/mob_%02d_secret.png", index);
    if (auto sprite = engine::Sprite::create(picture)) {
        sprite->setPosition(cx - 120, cy);
        window->addChild(sprite.get());
    }

    std::string stars;
    for (int n = 0; n < data_->getCustomerRarity(index); ++n) stars += "★";
    addWindowLabel(window, stars, 20, {cx + 30, cy + 200}, 200);

    // A kind with a URL scheme shows its name and detail even before it is met; only its picture
    // stays the secret one.
    const bool hidden = !met && collabo.empty();
    addWindowLabel(window, hidden ? "????" : data_->getCustomerName(index), 50, {cx + 20, cy + 170}, 200);
    addWindowLabel(window, hidden ? "????????" : data_->getCustomerDetail(index), 30, {cx + 20, cy + 40}, 220);

    if (!collabo.empty()) {
        const std::string storeUrl = data_->getCustomerStoreUrl(index);
        const std::string image = Utils::withNumber("history/collection_mob_ad_mob_%02d.png", index);
        // The partner app's page is not opened from here; the tap is only noted.
        auto partner = engine::MenuItemImage::create(image, image, [storeUrl, collabo](engine::Ref*) {
            engine::log("collabo %s %s", storeUrl.c_str(), collabo.c_str());
        });
        if (partner) {
            partner->setPosition(cx + 120, cy - 90);
            auto menu = engine::Menu::create(partner.get());
            menu->setPosition(0, 0);
            window->addChild(menu.get());
        }
    }
}
