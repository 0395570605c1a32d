/*
 * Shows one of three collection pages under a row of tabs and lets the player switch by tab or by
 * edge arrow. Both ways end in showPage(), which discards the current page and builds the
 * requested one, then renews the tab picture and the arrows to match. The current page number is
 * not stored: each button's callback carries the page it leads to. Fixed tags hold the replaceable
 * parts, so each is removed by tag before its successor is added.
 */
#include "History.h"

#include <array>
#include <string>

#include "AudioManager.h"
#include "Common.h"
#include "Customer.h"
#include "DataManager.h"
#include "ScreenRouter.h"
#include "Story.h"
#include "Store.h"
#include "Texts.h"
#include "UI.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

struct Tab {
    int tag;
    const Text* title;
    float dx;  // from the screen's centre
};
// The position in this table is the page number, so the order must match the cases in makePage()
// and the numbers in the tab picture names. dx places the button's right edge, as the buttons are
// anchored at their top right.
constexpr std::array<Tab, History::kPages> kTabs{{
    {History::kTagTabCustomer, &texts::kTabCustomers, -110},
    {History::kTagTabStory, &texts::kTabStories, 50},
    {History::kTagTabStore, &texts::kTabStore, 190},
}};

}  // namespace

bool History::init() {
    if (!GameScreen::init()) return false;
    engine::log("History");
    AudioManager::getInstance()->playBGM("bgm_se/main.mp3");

    data_ = DataManager::getInstance();
    engine::log("visible %.0f x %.0f, window %.0f x %.0f, origin (%.0f, %.0f)", visibleSize_.width,
                visibleSize_.height, winSize_.width, winSize_.height, visibleOrigin_.x, visibleOrigin_.y);

    listenForKeys();

    addFooter(UI::kSceneHistory);
    showBg();
    // The first page is added directly and not through showPage(), which would play the button
    // sound on opening. Page 0 has no predecessor, so only the right arrow is needed.
    if (auto page = makePage(0)) addChild(page.get(), kTagPage, kTagPage);
    showTab();
    showRArrow(0);
    return true;
}

void History::showBg() {
    Common::showSky(this);
    Common::showBg(this);
    if (auto stripe = engine::Sprite::create("stripe.png")) {
        stripe->setAnchorPoint({0.5f, 1});
        stripe->setPosition(centreX(), top());
        addChild(stripe.get(), kTagStripe, kTagStripe);
    }
    // Black at 200 of 255 dims the scenery behind the page without hiding it.
    auto veil = engine::Sprite::createRect(visibleSize_, engine::Color3B::black(), 200);
    veil->setPosition(centreX(), centreY());
    addChild(veil.get(), kTagVeil, kTagVeil);
}

void History::showTabPicture(int page) {
    // Removed first, so if the new image is missing no picture of the wrong tab stays behind.
    removeChildByTag(kTagTabPicture);
    auto picture = engine::Sprite::create("history/collection_tab_" + std::to_string(page) + ".png");
    if (!picture) return;
    picture->setAnchorPoint({0.5f, 0});
    picture->setPosition(centreX(), top() - 290);
    addChild(picture.get(), kTagTabPicture, kTagTabPicture);
}

void History::showTab() {
    showTabPicture(0);
    for (int page = 0; page < kPages; ++page) {
        const Tab& tab = kTabs[static_cast<size_t>(page)];
        auto button = engine::Button::createWithTitle(tr(*tab.title), kFont, 42);
        button->setAnchorPoint({1, 1});
        button->setPosition(centreX() + tab.dx, top() - 180);
        // Reacts on Ended only, so one touch does not rebuild the page several times.
        button->addTouchEventListener([this, page](engine::Button*, engine::Button::TouchEventType type) {
            if (type == engine::Button::TouchEventType::Ended) showPage(page);
        });
        addChild(button.get(), tab.tag, tab.tag);
    }
}

// Any number outside 0 to 2 gives null, and callers then add no page.
engine::RefPtr<engine::Layer> History::makePage(int page) {
    switch (page) {
        case 0: return Customer::create();
        case 1: return Story::create();
        case 2: return Store::create();
        default: return nullptr;
    }
}

void History::showPage(int page) {
    AudioManager::getInstance()->playSE("bgm_se/btn.mp3");
    removeChildByTag(kTagPage);
    if (auto list = makePage(page)) addChild(list.get(), kTagPage, kTagPage);
    showTabPicture(page);
    showRArrow(page);
    showLArrow(page);
}

void History::showRArrow(int page) {
    engine::log("showarrow");
    removeChildByTag(kTagNextArrow);
    // The last page, 2, gets no right arrow; on page 1 the arrow leads to 2. The old arrow is
    // already gone here, as its callback held the previous target.
    if (page >= kPages - 1) return;
    auto arrow = engine::MenuItemImage::create("history/collection_next.png", "history/collection_next.png",
                                               [this, page](engine::Ref*) { showPage(page + 1); });
    if (!arrow) return;
    arrow->setAnchorPoint({1, 1});
    arrow->setPosition(right(), visibleSize_.height / 2);
    auto menu = engine::Menu::create(arrow.get());
    menu->setPosition(0, 0);
    addChild(menu.get(), kTagNextArrow, kTagNextArrow);
}

void History::showLArrow(int page) {
    removeChildByTag(kTagBackArrow);
    // The mirror case: page 0 has nothing before it, while page 2 steps back to 1.
    if (page <= 0) return;
    auto arrow = engine::MenuItemImage::create("history/collection_back.png", "history/collection_back.png",
                                               [this, page](engine::Ref*) { showPage(page - 1); });
    if (!arrow) return;
    arrow->setAnchorPoint({0, 1});
    arrow->setPosition(0, visibleSize_.height / 2);
    auto menu = engine::Menu::create(arrow.get());
    menu->setPosition(0, 0);
    addChild(menu.get(), kTagBackArrow, kTagBackArrow);
}

void History::onKeyReleased(engine::KeyCode key) {
    engine::log("key %d", static_cast<int>(key));
    // Passed on so that the base screen's own key handling still takes place.
    GameScreen::onKeyReleased(key);
}

void History::onBackKey() { go(ScreenName::Game); }
