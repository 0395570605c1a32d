// The soak bot on the shop floor: serving, washing, salaries, the dish drawer, scenarios and
// the mini-game, the daily prop and coupons.
#include <algorithm>

#include "Area.h"
#include "Claim.h"
#include "DataManager.h"
#include "DesktopHost.h"
#include "Game.h"
#include "SoakBot.h"
#include "Nodes.h"
#include "UI.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace {

// Plays the shop floor in rounds: deal with any open window, serve, wash, collect, and now and
// then buy, press the prop, use a coupon or visit another screen. Purchases and salaries are
// booked by the watchers that run inside frames(), while coupons are booked here by hand. Each
// action confirms its own effect and ends in an invariant check where money or stock moved. A
// scenario can come up during any wait, so actions look at the window again after a tap and give
// way to it.
constexpr float kCx = 320;
constexpr float kCy = 568;
// The three dish window buttons are tapped by position, not looked up: the single one at (320,
// 372), the pair at (210, 372) and (430, 372). They must follow any change to that window's
// layout.
constexpr engine::Vec2 kOpenButton{kCx, kCy - 160 - 36};
constexpr engine::Vec2 kMakeButton{kCx - 10 - 100, kCy - 160 - 36};
constexpr engine::Vec2 kMakeTenButton{kCx + 10 + 100, kCy - 160 - 36};
constexpr int kYarukiBarTag = 236;
// A planned win taps 45 times, five more than this; a planned loss taps 0 to 19 times, well below
// it.
constexpr int kYarukiTaps = 40;
constexpr int kWinPercent = 65;
// Above the footer; a row button below it cannot be touched.
constexpr float kFooterTop = 163 + Area::kFooterOverlap;

// Goes through all children carrying the window tag and picks the one that holds the bar, so
// another window with that tag is not taken for the mini-game.
engine::Node* yarukiWindow(Game* game) {
    for (const auto& child : game->getChildren())
        if (child->getTag() == Game::kTagWindow && child->getChildByTag(kYarukiBarTag)) return child.get();
    return nullptr;
}

// The mini-game's tap area: the one menu item of its window.
engine::Node* yarukiArea(engine::Node* window) {
    for (const auto& child : window->getChildren())
        if (dynamic_cast<engine::Menu*>(child.get()) && child->getChildrenCount()) return child->getChildren().front().get();
    return nullptr;
}

engine::Node* rewardVideo() {
    auto* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(DesktopHost::kOverlayName) : nullptr;
}

}  // namespace

// Plays until the given seconds of virtual time have passed or the host ends. Rounds spent on a
// window or in the fever are not counted, so the rarer actions depend on full rounds only.
void SoakBot::playSession(double seconds) {
    auto* data = DataManager::getInstance();
    const int64_t until = now() + static_cast<int64_t>(seconds);
    int round = 0;
    while (host_ && !host_->ended() && now() < until) {
        if (!game()) {
            backToShopFloor();
            if (!game()) {
                check(false, "the bot found its way back to the shop floor");
                return;
            }
        }
        if (window()) {
            // A window covers the shop floor, so it is dealt with before anything else and the
            // round starts over.
            handleWindow();
            continue;
        }
        serveCustomers();
        // During the fever the bot does nothing but serve, every 0.2 seconds.
        if (data->getFeverFlg()) {
            wait(0.2);
            continue;
        }
        washDishes(5 + roll(10));
        collectSalary();
        // Rounds 0, 6, 12 and so on; the prop has its turn in rounds 3, 13 and 23.
        if (round % 6 == 0) buyDishes();
        if (round % 10 == 3) pressDailyProp();
        if (data->getCouponNum() > 0 && roll(12) == 0) useCoupon();
        // Rounds 20, 60, 100: one other screen, drawn at random. Rounds 30, 70 and so on go to the
        // girl if the deposit covers the first present.
        if (round % 40 == 20) {
            switch (roll(4)) {
                case 0: visitGirl(); break;
                case 1: visitHistory(); break;
                case 2: visitStatistics(); break;
                default: visitSettings(); break;
            }
        } else if (round % 40 == 30 && data->getDeposit() >= Money(data->getPresent(0).price)) {
            visitGirl();
        }
        checkInvariants("on the shop floor");
        // Between 0.5 and 1.4 seconds, so the rounds do not fall into a fixed beat.
        wait(0.5 + roll(10) / 10.0);
        ++round;
    }
}

// One swipe over every head that can be served, row by row, starting and ending off the
// customers so no button takes the touch.
void SoakBot::serveCustomers() {
    Game* g = game();
    if (!g) return;
    std::vector<engine::Vec2> heads;
    for (const auto& child : g->getChildren()) {
        auto* mob = dynamic_cast<Mob*>(child.get());
        if (!mob || !mob->isPickable()) continue;
        const engine::Rect band = mob->getBoundingBox();
        // Heads are placed in the shop floor's own coordinates, while the finger works in world
        // coordinates.
        heads.push_back(g->convertToWorldSpace({band.getMidX(), band.getMidY()}));
    }
    if (heads.empty()) return;
    std::sort(heads.begin(), heads.end(), [](engine::Vec2 a, engine::Vec2 b) {
        if (std::abs(a.y - b.y) > 30) return a.y > b.y;
        return a.x < b.x;
    });
    // The finger goes down at the left edge, level with the first head.
    std::vector<engine::Vec2> path{{2, heads.front().y}};
    for (const auto& h : heads) {
        const engine::Vec2 from = path.back();
        // A point halfway to each head shortens the jump between frames: from (2, 500) to a head
        // at (102, 500) the finger passes (52, 500).
        path.push_back(from + (h - from) * 0.5f);
        path.push_back(h);
    }
    drag(path);
}

// Taps the first item of the footer's dish menu. Each tap takes two frames, so ten washes take a
// third of a second. It stops early when the menu is disabled or another screen has come up.
void SoakBot::washDishes(int times) {
    Game* g = game();
    auto* footer = g ? g->getChildByTag(Game::kTagFooter) : nullptr;
    auto* menu = dynamic_cast<engine::Menu*>(footer ? footer->getChildByTag(UI::kTagDish) : nullptr);
    if (!menu || !menu->isEnabled() || !menu->getChildrenCount()) return;
    for (int k = 0; k < times && menu->isEnabled() && game() == g; ++k) {
        tapNode(menu->getChildren().front().get());
        ++report_.washes;
    }
}

// Asks for a scenario first, then for the mini-game, and takes what is left for a window with a
// close button. The first two must be played through, so they may not reach closeWindow().
void SoakBot::handleWindow() {
    engine::Node* w = window();
    if (!w) return;
    Game* g = game();
    if (dynamic_cast<Claim*>(w)) {
        playScenario();
    } else if (g && yarukiWindow(g)) {
        playMiniGame();
    } else {
        closeWindow(w);
    }
}

void SoakBot::playScenario() {
    report_.visited("scenario");
    // Each step is a tap and a wait, 20 frames together, so 600 steps allow 200 seconds before the
    // check below fails.
    for (int step = 0; step < 600; ++step) {
        auto* player = dynamic_cast<Claim*>(window());
        if (!player) break;
        // A scenario that has ended is left to go away by itself; a tap could land on whatever
        // comes after it.
        if (!player->hasEnded()) tap({kCx, kCy});
        wait(0.3);
    }
    check(dynamic_cast<Claim*>(window()) == nullptr, "a scenario came to its end");
    Game* g = game();
    // A scenario can lead straight into the mini-game, which is played at once.
    if (g && (g->isYarukiActive() || yarukiWindow(g))) playMiniGame();
}

void SoakBot::playMiniGame() {
    Game* g = game();
    if (!g) return;
    // The window slides in first.
    wait(0.7);
    engine::Node* w = yarukiWindow(g);
    engine::Node* area = w ? yarukiArea(w) : nullptr;
    // If the game is not active or its area is missing, no taps are made and nothing is counted;
    // only the wait for the window remains.
    if (g->isYarukiActive() && area) {
        report_.visited("mini-game");
        const bool win = roll(100) < kWinPercent;
        const int taps = win ? kYarukiTaps + 5 : roll(kYarukiTaps / 2);
        for (int k = 0; k < taps && g->isYarukiActive(); ++k) tap(support::centreOf(area));
        // After the taps the game may still be running, as it is in a planned loss, so up to 17
        // seconds are given for it to end.
        for (int k = 0; k < 17 * 60 && g->isYarukiActive(); ++k) frames(1);
        if (DataManager::getInstance()->getFeverFlg()) {
            ++report_.miniGamesWon;
        } else {
            ++report_.miniGamesLost;
        }
        // The fever flag must match the result decided before the first tap.
        check(win == DataManager::getInstance()->getFeverFlg(),
              win ? "a won mini-game starts the fever" : "a lost mini-game starts no fever");
    }
    // The result shows for a while, then the window goes.
    for (int k = 0; k < 5 * 60 && yarukiWindow(g); ++k) frames(1);
    check(yarukiWindow(g) == nullptr, "the mini-game's window went away");
}

// Only taps and confirms. The money is booked by watchFlows(), which sees the waiting salaries
// drop to zero during the wait.
void SoakBot::collectSalary() {
    Game* g = game();
    engine::Node* button = g ? support::menuItem(g, Game::kTagSalaryButton) : nullptr;
    if (!button || window()) return;
    tapNode(button);
    wait(0.3);
    // A complaint may come up just then and take the touch.
    if (dynamic_cast<Claim*>(window())) return;
    check(DataManager::getInstance()->getSalarySize() == 0, "the salary button moves every salary to the deposit");
    if (engine::Node* w = window()) closeWindow(w);
    checkInvariants("after the salary");
}

// Makes up to six purchases: first the next undeveloped dish if the coins reach, otherwise more
// portions of the cheapest developed one. It decides from the remembered counts and prices, which
// the frames inside buyDish() bring up to date after each purchase.
void SoakBot::buyDishes() {
    auto* data = DataManager::getInstance();
    for (int purchase = 0; purchase < 6; ++purchase) {
        const Money& coins = data->getCoinNum();
        int undeveloped = -1;
        for (int i = 0; i < Area::kDishCount && undeveloped < 0; ++i)
            if (dishes_[static_cast<size_t>(i)] == 0) undeveloped = i;
        if (undeveloped >= 0 && coins >= costOne_[static_cast<size_t>(undeveloped)]) {
            if (!buyDish(undeveloped, true, false)) break;
            continue;
        }
        int cheapest = -1;
        for (int i = 0; i < Area::kDishCount; ++i) {
            const int count = dishes_[static_cast<size_t>(i)];
            // Leaves out dishes not yet developed and those already at the maximum.
            if (count == 0 || count >= Area::kMaxCount) continue;
            if (cheapest < 0 || costOne_[static_cast<size_t>(i)] < costOne_[static_cast<size_t>(cheapest)]) cheapest = i;
        }
        if (cheapest < 0) break;
        const auto c = static_cast<size_t>(cheapest);
        // Ten at once only if all ten fit under the maximum: were it 100, a dish with 90 portions
        // could still take them and one with 91 could not.
        if (dishes_[c] <= Area::kMaxCount - 10 && coins >= costTen_[c]) {
            if (!buyDish(cheapest, false, true)) break;
        } else if (coins >= costOne_[c]) {
            if (!buyDish(cheapest, false, false)) break;
        } else {
            // Now and then the player tries anyway: the window must refuse.
            if (roll(15) == 0) buyDish(cheapest, false, false);
            break;
        }
    }
    // The drawer is shut again at the end, unless a window lies over it and would take the tap.
    if (Area* area = panel(); area && area->isOpen() && !window()) {
        tapNode(support::menuItem(area, Area::kTagToggleMenu));
        wait(0.5);
    }
}

// Buys through the drawer and the dish window as a player would. True means the purchase was
// affordable and was tried; false covers a refusal as well as every early way out, and buyDishes()
// stops on it.
bool SoakBot::buyDish(int dish, bool develop, bool ten) {
    Area* area = panel();
    if (!area || window()) return false;
    if (!area->isOpen()) {
        tapNode(support::menuItem(area, Area::kTagToggleMenu));
        wait(0.5);
    }
    engine::Node* list = area->getList();
    engine::Node* target = nullptr;
    if (develop) {
        // An undeveloped dish has its button on the shutter over its row, so the search goes one
        // level deeper than for the plus button.
        auto* shutter = list ? list->getChildByTag(Area::kTagBlind + dish) : nullptr;
        target = shutter ? shutter->getChildByTag(Area::kTagBlindButton + dish) : nullptr;
    } else if (list) {
        target = list->getChildByTag(Area::kTagPlus + dish);
    }
    engine::ScrollView* view = area->getScrollView();
    if (!target || !view) {
        check(false, "dish " + std::to_string(dish) + " has its button in the drawer");
        return false;
    }
    engine::Rect band = view->getViewRectInWorld();
    // The footer covers the lower part of the drawer. The band is cut there, so a row hidden
    // behind it counts as out of view and is scrolled up.
    const float bottom = std::max(band.getMinY(), kFooterTop);
    band = engine::Rect(band.getMinX(), bottom, band.size.width, band.getMaxY() - bottom);
    if (!scrollIntoView(view, target, band)) {
        check(false, "dish " + std::to_string(dish) + " scrolled into the drawer's window");
        return false;
    }
    tapNode(target);
    wait(0.3);
    engine::Node* dishWindow = window();
    // A complaint may come up just then and take the screen first.
    if (dishWindow && (dynamic_cast<Claim*>(dishWindow) || !dishWindow->getChildByTag(Area::kTagCostLabel))) return false;
    if (!dishWindow) {
        check(false, "dish " + std::to_string(dish) + ": its window opened");
        return false;
    }
    auto* data = DataManager::getInstance();
    const int before = data->getAreaNum(dish);
    const auto d = static_cast<size_t>(dish);
    // Decided before the tap, because a purchase lowers the coins and changes the remembered
    // prices.
    const bool affordable = data->getCoinNum() >= (ten ? costTen_[d] : costOne_[d]);
    tap(develop ? kOpenButton : ten ? kMakeTenButton : kMakeButton);
    wait(0.3);
    // From 5 portions, ten more must give 15. Without enough coins the count must stay at 5, which
    // is how a refusal is tested.
    const int expected = affordable ? before + (ten ? 10 : 1) : before;
    check(data->getAreaNum(dish) == expected, "dish " + std::to_string(dish) + " has " + std::to_string(expected) +
                                                  " portions after the window's button");
    if (develop) {
        // The shutter rolls up; the dish's story may follow.
        wait(1.5);
        if (dynamic_cast<Claim*>(window())) playScenario();
    }
    // The dish window may have closed itself after the purchase. A scenario that came up is left
    // for the next round.
    if (engine::Node* w = window(); w && !dynamic_cast<Claim*>(w)) closeWindow(w);
    checkInvariants("after the dish window");
    return affordable;
}

// Goes on only if the tap brought up the video; otherwise no coupon is booked.
void SoakBot::pressDailyProp() {
    Game* g = game();
    auto* prop = dynamic_cast<engine::Button*>(g ? g->getChildByTag(Game::kTagPropButton) : nullptr);
    if (!prop || !prop->isEnabled() || window()) return;
    tapNode(prop);
    wait(0.3);
    if (!rewardVideo()) return;
    report_.visited("reward video");
    for (int k = 0; k < 8 * 60 && rewardVideo(); ++k) frames(1);
    frames(3);
    // As with the deposit video, the coupons are booked only if the same shop floor is there
    // afterwards.
    if (game() == g) {
        ledger_.couponReceived(DataManager::kMaxCoupons);
        ++report_.couponsReceived;
    }
    checkInvariants("after the daily prop's video");
}

void SoakBot::useCoupon() {
    auto* data = DataManager::getInstance();
    Game* g = game();
    // A coupon starts a fever, so using one while a fever runs would leave the check below with
    // nothing to prove.
    if (!g || data->getFeverFlg() || data->getCouponNum() < 1) return;
    engine::Node* item = support::menuItem(g->getChildByTag(Game::kTagFooter), UI::kTagItem);
    if (!item || window()) return;
    tapNode(item);
    wait(0.3);
    engine::Node* w = window();
    // A scenario took the tap; the coupon is kept for another round.
    if (dynamic_cast<Claim*>(w)) return;
    engine::Node* use = support::findPicture(w, "common/main_button_0.png");
    if (!use) {
        check(false, "the item window offers its button");
        if (w) closeWindow(w);
        return;
    }
    tapNode(use);
    frames(2);
    // The watchers in frames() do not look at coupons, so this must be booked before the
    // invariants are checked.
    ledger_.couponUsed();
    ++report_.couponsUsed;
    check(data->getFeverFlg(), "a coupon starts the fever");
    wait(0.4);
    checkInvariants("after a coupon");
}
