// The soak bot away from the shop floor: the girl screen and her book, the history pages,
// the statistics and the settings window.
#include <algorithm>

#include "DataManager.h"
#include "Detail.h"
#include "DesktopHost.h"
#include "Game.h"
#include "Girl.h"
#include "GirlBook.h"
#include "History.h"
#include "Setting.h"
#include "SoakBot.h"
#include "Nodes.h"
#include "UI.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace {

// Takes the bot through the screens behind the shop floor and back. Each visit starts on the shop
// floor with no window open, taps its way in, confirms which layer came up, checks the invariants
// there and leaves by the back key, a footer button or the close button. Since frames() does not
// watch deposit spending or rewards, presents and videos are booked in the ledger here, before the
// next invariant check. Pointers to screens are looked up again after most waits, because a wait
// can change the layer.
constexpr const char* kCloseButton = "common/window_x.png";

engine::Node* footerItem(engine::Node* screen, int tag) {
    return screen ? support::menuItem(screen->getChildByTag(Game::kTagFooter), tag) : nullptr;
}

// The overlay hangs on the scene, not on the layer, so window() does not see it.
engine::Node* rewardVideo() {
    auto* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(DesktopHost::kOverlayName) : nullptr;
}

// Searches depth first and tests the root itself before its children; null when the tree holds no
// toggle.
engine::MenuItemToggle* firstToggle(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(root)) return toggle;
    for (const auto& child : root->getChildren())
        if (auto* found = firstToggle(child.get())) return found;
    return nullptr;
}

}  // namespace

// Gives the window up to 60 frames to go. The test is on the pointer, so another window taking its
// place counts as closed. Without a close button nothing is tapped, and the check fails unless the
// window leaves by itself.
void SoakBot::closeWindow(engine::Node* w) {
    if (engine::Node* close = support::findPicture(w, kCloseButton)) {
        tapNode(close);
    }
    for (int k = 0; k < 60 && window() == w; ++k) frames(1);
    check(window() != w, "a window closes with its close button");
}

// Up to four tries, each closing an open window before pressing back, then half a second for the
// screen to change. It reports no failure of its own about the shop floor, so callers that need it
// must look at game() again.
void SoakBot::backToShopFloor() {
    for (int attempt = 0; attempt < 4 && !game(); ++attempt) {
        if (engine::Node* w = window()) closeWindow(w);
        keyBack();
        wait(0.5);
    }
    if (game()) frames(2);
}

void SoakBot::visitGirl() {
    Game* g = game();
    engine::Node* icon = g ? support::menuItem(g, Game::kTagGirlIcon) : nullptr;
    // An open window would take the tap meant for the icon, so the visit is left for a later
    // round.
    if (!icon || window()) return;
    tapNode(icon);
    wait(0.5);
    auto* girl = dynamic_cast<Girl*>(layer());
    // A scenario that began meanwhile takes the touch.
    if (!girl && game() && window()) return;
    check(girl != nullptr, "the girl icon opens the girl screen");
    if (!girl) return;
    report_.visited("girl");
    checkInvariants("on the girl screen");
    // The first visit explains the screen; a tap on the picture closes it.
    if (engine::Node* help = support::menuItem(girl, Girl::kTagOverlay)) {
        tapNode(help);
        wait(0.3);
    }
    givePresents();
    watchDepositVideo();
    if (roll(2) == 0) visitGirlBook();
    // The trip to the book may have ended on another screen, so the layer is asked again before
    // back is pressed.
    if (dynamic_cast<Girl*>(layer())) {
        keyBack();
        wait(0.5);
    }
    check(game() != nullptr, "the back key leads from the girl screen to the shop floor");
    // Runs after the check, so a back key that failed is recorded before the bot finds its way
    // home by other means.
    backToShopFloor();
    checkInvariants("back from the girl screen");
}

// Gives up to four presents, each time the dearest the deposit covers: with 500 in it and prices
// of 100, 300 and 800 it takes the one at 300. When none is affordable it may try one that must be
// refused, and then stops.
void SoakBot::givePresents() {
    auto* data = DataManager::getInstance();
    for (int gift = 0; gift < 4; ++gift) {
        auto* girl = dynamic_cast<Girl*>(layer());
        if (!girl) return;
        // A level-up still running is waited out, for at most 15 seconds, before the next present
        // is chosen.
        for (int k = 0; k < 15 * 60 && girl->isLvUpRunning(); ++k) frames(1);

        int chosen = -1;
        for (int i = 0; i < Girl::kPresentCount; ++i)
            if (data->getDeposit() >= Money(data->getPresent(i).price) &&
                (chosen < 0 || data->getPresent(i).price > data->getPresent(chosen).price))
                chosen = i;
        // No choice means that every price is above the deposit, so whichever present is drawn
        // below must be refused.
        bool affordable = chosen >= 0;
        if (!affordable) {
            // Now and then the husband tries one he cannot pay for.
            if (roll(3) != 0) return;
            chosen = roll(Girl::kPresentCount);
        }
        engine::Node* list = girl->getList();
        engine::Node* button = list ? list->getChildByTag(Girl::kTagPresent + chosen) : nullptr;
        engine::Node* listArea = girl->getChildByTag(Girl::kTagListArea);
        engine::ScrollView* view = girl->getScrollView();
        if (!button || !listArea || !view) {
            check(false, "present " + std::to_string(chosen) + " shows in the list");
            return;
        }
        // A button outside the visible part of the list cannot be reached by a tap, so a failed
        // scroll ends the visit as a failed check.
        if (!scrollIntoView(view, button, support::worldRect(listArea))) {
            check(false, "present " + std::to_string(chosen) + " scrolled into view");
            return;
        }
        tapNode(button);
        wait(0.3);
        engine::Node* w = window();
        if (!w) {
            check(false, "present " + std::to_string(chosen) + ": its window opened");
            return;
        }
        engine::Node* give = support::findPicture(
            w, affordable ? "girl/sp_girl_item_button_0.png" : "girl/sp_girl_item_button_1.png");
        check(give != nullptr, "the present window's button shows whether the deposit is enough");
        // Read before the tap, so the ledger is charged the price the choice was based on.
        const int price = data->getPresent(chosen).price;
        tapNode(give);
        frames(2);
        if (affordable) {
            // Booked by hand before the invariant check below, which would otherwise see the
            // deposit fall without a reason.
            ledger_.presentBought(Money(price));
            ++report_.presentsGiven;
            for (int k = 0; k < 60 && window() == w; ++k) frames(1);
        } else {
            ++report_.presentsRefused;
            // A refusal leaves the same window open, so the bot has to close it itself.
            check(window() == w, "a present the deposit cannot pay for is refused");
            closeWindow(w);
        }
        checkInvariants("after a present");
        if (girl->isLvUpRunning()) {
            ++report_.girlLevelUps;
            for (int k = 0; k < 15 * 60 && girl->isLvUpRunning(); ++k) frames(1);
        }
        if (!affordable) return;
    }
}

// Taps the reward button and lets the video run out, up to 8 seconds. If no overlay appears
// nothing is booked.
void SoakBot::watchDepositVideo() {
    auto* girl = dynamic_cast<Girl*>(layer());
    auto* button = girl ? girl->getChildByTag(Girl::kTagRewardButton) : nullptr;
    if (!button || !button->isVisibleOnStage()) return;
    tapNode(button);
    wait(0.3);
    if (!rewardVideo()) return;
    report_.visited("reward video");
    for (int k = 0; k < 8 * 60 && rewardVideo(); ++k) frames(1);
    frames(3);
    // The reward is booked only when the very same girl screen is still there after the video.
    if (dynamic_cast<Girl*>(layer()) == girl) {
        ledger_.depositReward(DataManager::kRewardDeposit);
        ++report_.depositVideos;
    }
    checkInvariants("after the deposit video");
}

// Leaves the layer on the girl screen when the back key works; visitGirl() asks again instead of
// relying on it.
void SoakBot::visitGirlBook() {
    auto* girl = dynamic_cast<Girl*>(layer());
    engine::Node* book = girl ? support::menuItem(girl, Girl::kTagBookButton) : nullptr;
    if (!book) return;
    tapNode(book);
    wait(0.5);
    check(dynamic_cast<GirlBook*>(layer()) != nullptr, "the book button opens the girl book");
    if (!dynamic_cast<GirlBook*>(layer())) return;
    report_.visited("girl book");
    wait(1);
    checkInvariants("in the girl book");
    keyBack();
    wait(0.5);
    check(dynamic_cast<Girl*>(layer()) != nullptr, "the girl book's back key leads to the girl screen");
}

void SoakBot::visitHistory() {
    engine::Node* item = footerItem(game(), UI::kTagHistory);
    if (!item || window()) return;
    tapNode(item);
    wait(0.5);
    auto* history = dynamic_cast<History*>(layer());
    // A window that came up on the shop floor took the tap. That is no failure of the button, and
    // the session deals with the window next.
    if (!history && game() && window()) return;
    check(history != nullptr, "the history button opens the history screen");
    if (!history) return;
    report_.visited("history page 1");
    wait(0.5);
    // Page 1 is open already, so the arrow is tapped kPages - 1 times. A missing arrow fails once
    // and ends the walk.
    for (int page = 2; page <= History::kPages; ++page) {
        engine::Node* next = support::menuItem(history, History::kTagNextArrow);
        check(next != nullptr, "the history page has its next arrow");
        if (!next) break;
        tapNode(next);
        wait(0.5);
        report_.visited("history page " + std::to_string(page));
    }
    // Back to the first page through its tab.
    if (engine::Node* tab = history->getChildByTag(History::kTagTabCustomer)) {
        tapNode(tab);
        wait(0.3);
    }
    checkInvariants("on the history screen");
    // Both ways out get their turn, each in about half of the visits.
    if (roll(2) == 0) {
        tapNode(footerItem(history, UI::kTagDish));
        wait(0.5);
        check(game() != nullptr, "the footer's dish button leads back to the shop floor");
    } else {
        keyBack();
        wait(0.5);
        check(game() != nullptr, "the history screen's back key leads to the shop floor");
    }
    backToShopFloor();
}

void SoakBot::visitStatistics() {
    engine::Node* item = footerItem(game(), UI::kTagDetail);
    if (!item || window()) return;
    tapNode(item);
    wait(0.5);
    // Still on the shop floor with a window open: something else took the tap, so the button is
    // not blamed.
    if (!dynamic_cast<Detail*>(layer()) && game() && window()) return;
    check(dynamic_cast<Detail*>(layer()) != nullptr, "the statistics button opens the statistics");
    if (!dynamic_cast<Detail*>(layer())) return;
    report_.visited("statistics");
    wait(1);
    checkInvariants("on the statistics screen");
    keyBack();
    wait(0.5);
    check(game() != nullptr, "the statistics' back key leads to the shop floor");
    backToShopFloor();
}

void SoakBot::visitSettings() {
    Game* g = game();
    engine::Node* item = footerItem(g, UI::kTagSetting);
    if (!item || window()) return;
    tapNode(item);
    wait(0.3);
    engine::Node* w = window();
    // Another kind of window got in first. It stays open for handleWindow(), which knows how to
    // treat it.
    if (w && !dynamic_cast<Setting*>(w)) return;
    check(dynamic_cast<Setting*>(w) != nullptr, "the settings button opens the settings window");
    if (!w) return;
    report_.visited("settings");
    // A switch off and on again: the player's choice is kept as it was.
    if (auto* toggle = firstToggle(w)) {
        // Two taps bring the switch back to where it was, with time in between for the first to
        // take effect.
        tapNode(toggle);
        wait(0.2);
        tapNode(toggle);
        wait(0.2);
    }
    closeWindow(w);
}
