/*
 * Plays the tutorial in passes: each reads the tutorial state and the nodes on stage afresh, picks
 * one move from a chain of cases and carries it out through the hand's callbacks. The order of the
 * cases is their priority, with open windows before the drawer, and the drawer before washing and
 * serving. No node is kept from one pass to the next, so a move may remove or rebuild nodes. The
 * observer hears of a move before its input and again after its wait.
 */
#include "TutorialPlayer.h"

#include <algorithm>

#include "Area.h"
#include "Claim.h"
#include "DataManager.h"
#include "Game.h"
#include "Nodes.h"
#include "TutorialStep.h"
#include "UI.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"

namespace support {

namespace {

// The middle of the 640 by 1136 screen.
constexpr float kCx = 320;
constexpr float kCy = 568;
// The dish window's buttons, where the window draws them.
constexpr engine::Vec2 kOpenButton{kCx, kCy - 160 - 36};
// With the centre at (320, 568) this is (210, 372), 110 points left of the open button.
constexpr engine::Vec2 kMakeButton{kCx - 10 - 100, kCy - 160 - 36};
// Ends a run whose tutorial no longer advances; play() then returns false.
constexpr int kMaxMoves = 20000;

engine::Node* firstMenuItemOf(engine::Node* window) {
    if (!window) return nullptr;
    for (const auto& child : window->getChildren())
        if (dynamic_cast<engine::Menu*>(child.get()) && child->getChildrenCount()) return child->getChildren().front().get();
    return nullptr;
}

// The row button pointer 251 shows: the first dish's shutter, or its plus button.
engine::Node* rowButton(engine::Node* list, bool shutter) {
    if (!shutter) return list->getChildByTag(Area::kTagPlus);
    auto* blind = list->getChildByTag(Area::kTagBlind);
    return blind ? blind->getChildByTag(Area::kTagBlindButton) : nullptr;
}

}  // namespace

void TutorialPlayer::tapNode(const engine::Node* node) {
    if (node) hand_.tap(centreOf(node));
}

bool TutorialPlayer::play(int stopAt) {
    using tutorial_steps::Wait;
    auto* data = DataManager::getInstance();
    // The state is compared with "less than", so a move that jumps past stopAt ends the loop too.
    for (int k = 0; k < kMaxMoves && !data->getTutorialEndFlg() && data->getTutorialState() < stopAt; ++k) {
        Game* game = hand_.game();
        if (!game) break;
        const int state = data->getTutorialState();
        auto* area = game->getChildByTag<Area>(Game::kTagAreaPanel);
        engine::Node* open = game->getChildByTag(Game::kTagWindow);
        engine::Node* floorPointer = game->getChildByTag(Game::kTagPointer);
        engine::Node* listPointer = area ? area->getScrollView()->getChildByTag(Area::kTagTutorialPointer) : nullptr;
        // Tested before the other window cases because it sits under the same window tag and would
        // otherwise be taken for a dish window or a plain one.
        if (auto* player = dynamic_cast<Claim*>(open)) {
            tell(Move::SkipScenario, nullptr, player);
            // Once it has ended no tap is sent, but time still passes so that it can leave the
            // stage.
            if (!player->hasEnded()) hand_.tap({kCx, kCy});
            hand_.wait(0.3);
        } else if (open && tutorial_steps::waitsFor(state, Wait::FirstDishOpened)) {
            tell(Move::OpenFirstDish, nullptr, open);
            hand_.tap(kOpenButton);
            hand_.wait(0.3);
        } else if (open && tutorial_steps::waitsFor(state, Wait::OkThenDishMade)) {
            tell(Move::MakeDish, nullptr, open);
            hand_.tap(kMakeButton);
            hand_.frames(2);
        } else if (open) {
            engine::Node* button = firstMenuItemOf(open);
            tell(Move::CloseWindow, nullptr, button);
            tapNode(button);
            hand_.wait(0.3);
        } else if (area && floorPointer && !area->isOpen()) {
            engine::Node* handle = menuItem(area, Area::kTagToggleMenu);
            tell(Move::OpenDrawer, floorPointer, handle);
            tapNode(handle);
            hand_.wait(0.4);
        } else if (listPointer && area->getList()) {
            // While the first dish is still to be opened the target is its shutter button,
            // otherwise the plus button. A missing button gives no tap, and the next pass looks
            // again after two frames.
            engine::Node* target = rowButton(area->getList(), tutorial_steps::waitsFor(state, Wait::FirstDishOpened));
            tell(Move::TapRowButton, listPointer, target);
            if (target) {
                // Only the part of the button inside the list window can be touched.
                const engine::Rect view = area->getScrollView()->getViewRectInWorld();
                engine::Vec2 p = centreOf(target);
                // Keeps the tap 2 points inside the list's edges. In a view from y 100 to 500, a
                // centre at 520 is tapped at 498.
                p.y = std::clamp(p.y, view.getMinY() + 2, view.getMaxY() - 2);
                hand_.tap(p);
            }
            hand_.frames(2);
        } else if (tutorial_steps::waitsFor(state, Wait::DishesWashed)) {
            engine::Node* dish = menuItem(game->getChildByTag(Game::kTagFooter), UI::kTagDish);
            tell(Move::WashDishes, game->getChildByTag(Game::kTagPointerTop), dish);
            tapNode(dish);
            hand_.frames(1);
        } else if (tutorial_steps::waitsForCoins(state)) {
            tell(Move::ServeCustomers, nullptr, nullptr);
            hand_.serveCustomers();
            hand_.wait(0.5);
        } else {
            tell(Move::Wait, nullptr, nullptr);
            // Waiting a single frame lets the next pass react quickly, but each such pass counts
            // towards kMaxMoves.
            hand_.frames(1);
        }
        if (afterMove) afterMove(data->getTutorialState());
    }
    return data->getTutorialEndFlg();
}

}  // namespace support
