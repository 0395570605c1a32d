#pragma once
// The shop floor with its menu-development drawer: finding rows, row buttons and the dish
// window, and tapping them where the player sees them.
#include <algorithm>
#include <string>
#include <vector>

#include "Area.h"
#include "Claim.h"
#include "GameTestFixture.h"
#include "Modal.h"
#include "engine/ScrollView.h"

class AreaSceneTest : public GameSceneTest {
protected:
    static constexpr float kCx = 320;
    static constexpr float kCy = 568;

    // A finished tutorial with lots of money, the dishes at the given counts.
    static engine::ValueMap shopWithDishes(const std::vector<int>& counts, const std::string& coins = "100000000000000000000") {
        engine::ValueMap m = shopSave();
        engine::ValueVector areas;
        for (int k = 0; k < Area::kDishCount; ++k) areas.emplace_back(k < static_cast<int>(counts.size()) ? counts[k] : 0);
        m["_areaNums"] = areas;
        m["_coinNum"] = coins;
        return m;
    }

    // The shop floor adds its drawer itself; should it not, the case still runs on one added
    // here, and fails.
    void launchShopWithPanel(const engine::ValueMap& save, int64_t startTime = kMorning) {
        captureLog();
        launchShop(save, startTime);
        if (panel()) return;
        ADD_FAILURE() << "the shop floor has no menu-development drawer at tag 86";
        auto area = Area::create();
        area->setPosition(0, 1136 - 1800);
        game()->addChild(area.get(), Game::kTagAreaPanel, Game::kTagAreaPanel);
        host->frames(1);
    }

    Area* panel() const { return dynamic_cast<Area*>(find({Game::kTagAreaPanel})); }
    engine::Node* list() const { return panel() ? panel()->getList() : nullptr; }
    engine::Node* rowNode(int tag) const { return list() ? list()->getChildByTag(tag) : nullptr; }
    engine::Node* shutterButton(int i) const {
        auto* shutter = rowNode(Area::kTagBlind + i);
        return shutter ? shutter->getChildByTag(Area::kTagBlindButton + i) : nullptr;
    }
    engine::Node* plusButton(int i) const { return rowNode(Area::kTagPlus + i); }
    Modal* dishWindow() const { return dynamic_cast<Modal*>(find({Game::kTagWindow})); }
    Claim* scenario() const { return dynamic_cast<Claim*>(find({Game::kTagWindow})); }
    engine::Node* costLabel() const { return dishWindow() ? dishWindow()->getChildByTag(Area::kTagCostLabel) : nullptr; }
    std::string costText() const {
        auto* l = dynamic_cast<engine::Label*>(costLabel());
        return l ? l->getString() : "<no cost label>";
    }
    int count(int i) const { return data()->getAreaNum(i); }

    // The window's buttons, by their places in the window.
    void tapOpen() { host->tap({kCx, kCy - 160 - 36}); }
    void tapMake() { host->tap({kCx - 10 - 100, kCy - 160 - 36}); }
    void tapMakeTen() { host->tap({kCx + 10 + 100, kCy - 160 - 36}); }
    void tapWindowClose() { host->tap({kCx + 260 - 32, kCy + 260 - 32}); }
    void tapToggle() {
        auto* menu = panel()->getChildByTag(Area::kTagToggleMenu);
        host->tap(centreOf(menu->getChildren().front().get()));
    }
    // Taps the visible part of a row button (the list window clips the rest).
    void tapRowButton(const engine::Node* button) {
        engine::Rect view = panel()->getScrollView()->getViewRectInWorld();
        engine::Vec2 p = centreOf(button);
        p.y = std::clamp(p.y, view.getMinY() + 2, view.getMaxY() - 2);
        host->tap(p);
    }
};
