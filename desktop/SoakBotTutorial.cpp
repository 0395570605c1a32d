// The first start as a player meets it: the splash, the loading screen, the opening's
// pages, and the tutorial, followed by tapping where its pointers and windows show.
#include <algorithm>

#include "Area.h"
#include "Claim.h"
#include "DataManager.h"
#include "Game.h"
#include "Opening.h"
#include "SoakBot.h"
#include "SoakNodes.h"
#include "UI.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"

namespace {

// With these values the centre is (320, 568), which puts kOpenButton at (320, 372) and kMakeButton
// at (210, 372).
constexpr float kCx = 320;
constexpr float kCy = 568;

// The dish window's buttons, where the window draws them.
constexpr engine::Vec2 kOpenButton{kCx, kCy - 160 - 36};
constexpr engine::Vec2 kMakeButton{kCx - 10 - 100, kCy - 160 - 36};

// Looks at the window's direct children only and skips menus that have no items, so a null result
// means there is nothing to press.
engine::Node* firstMenuItemOf(engine::Node* window) {
    if (!window) return nullptr;
    for (const auto& child : window->getChildren())
        if (dynamic_cast<engine::Menu*>(child.get()) && child->getChildrenCount()) return child->getChildren().front().get();
    return nullptr;
}

}  // namespace

// Both waits are bounded, so an opening that gets stuck ends in a failed check instead of a hang:
// at most 60 taps, each followed by up to 42 frames.
bool SoakBot::passIntroduction() {
    report_.visited("opening");
    for (int page = 0; page < 60 && dynamic_cast<Opening*>(layer()); ++page) {
        tap({kCx, kCy});
        for (int f = 0; f < 42 && dynamic_cast<Opening*>(layer()); ++f) frames(1);
    }
    // The Opening layer can be gone before the game exists, so up to 120 more frames are allowed
    // for it to appear.
    for (int f = 0; f < 120 && !game(); ++f) frames(1);
    check(game() != nullptr, "the opening leads to the shop floor");
    return game() != nullptr;
}

// State, panel and window are read afresh on every pass, since the previous tap may have changed
// them. The order of the branches matters: an open window is dealt with before the panel, and the
// plain "any window" case comes after the special ones it would otherwise swallow.
void SoakBot::playTutorial() {
    auto* data = DataManager::getInstance();
    for (int step = 0; step < 20000 && !data->getTutorialEndFlg() && game(); ++step) {
        const int state = data->getTutorialState();
        Area* area = panel();
        engine::Node* open = window();
        engine::Node* list = area ? area->getList() : nullptr;
        if (auto* player = dynamic_cast<Claim*>(open)) {
            // Once the Claim has ended no more taps are sent; the loop just waits for the window
            // to go.
            if (!player->hasEnded()) tap({kCx, kCy});
            wait(0.3);
        } else if (open && state == 9) {
            tap(kOpenButton);
            wait(0.3);
        } else if (open && state == 33) {
            tap(kMakeButton);
            frames(2);
        } else if (open) {
            if (auto* button = firstMenuItemOf(open)) tapNode(button);
            wait(0.3);
        } else if (area && game()->getChildByTag(Game::kTagPointer) && !area->isOpen()) {
            tapNode(soak::menuItem(area, Area::kTagToggleMenu));
            wait(0.4);
        } else if (area && area->getScrollView()->getChildByTag(Area::kTagTutorialPointer) && list) {
            engine::Node* target = nullptr;
            if (state == 9) {
                auto* shutter = list->getChildByTag(Area::kTagBlind);
                // State 9 has two halves: with no window open the button on the blind is tapped,
                // and with one open the branch above taps kOpenButton.
                target = shutter ? shutter->getChildByTag(Area::kTagBlindButton) : nullptr;
            } else {
                target = list->getChildByTag(Area::kTagPlus);
            }
            if (target) {
                // Only the part of the button inside the list window can be touched.
                engine::Rect view = area->getScrollView()->getViewRectInWorld();
                engine::Vec2 p = soak::centreOf(target);
                // A button centred at y 520 in a view spanning 100 to 500 is tapped at 498.
                // std::clamp needs its bounds in order, so the view must be at least 4 units high.
                p.y = std::clamp(p.y, view.getMinY() + 2, view.getMaxY() - 2);
                tap(p);
            }
            frames(2);
        } else if (state == 28) {
            washDishes(1);
        } else if (state == 19 || state == 39) {
            serveCustomers();
            wait(0.5);
        } else {
            // Nothing to tap yet, so one frame passes and the state is looked at again.
            frames(1);
        }
    }
    // The loop also stops after 20000 steps or when the game is gone, so the flag is tested again
    // here.
    check(data->getTutorialEndFlg(), "the tutorial came to its end");
    report_.visited("tutorial");
    frames(2);
    checkInvariants("the end of the tutorial");
}
