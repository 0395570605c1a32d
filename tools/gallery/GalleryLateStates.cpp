// The late game: a shop played for a long time, with amounts of the size the cost table
// reaches, everything developed and collected, and the windows and notices over it.
#include <string>

#include "Area.h"
#include "Customer.h"
#include "DataManager.h"
#include "Detail.h"
#include "Game.h"
#include "GalleryStates.h"
#include "GallerySaves.h"
#include "GameScreen.h"
#include "Girl.h"
#include "GirlBook.h"
#include "History.h"
#include "SaveNotice.h"
#include "Nodes.h"
#include "Stage.h"
#include "UI.h"
#include "engine/ScrollView.h"

namespace {

using gallery::findType;
using gallery::intArray;

// The reward video plays this long on the desktop; the shots are taken part way through.
constexpr double kIntoTheVideo = 1.5;

// Amounts of 25 to 30 digits, every digit an 8 or a 9 where a digit can be: the widest text
// such an amount makes.
std::string amount(int digits) {
    std::string s;
    for (int i = 0; i < digits; ++i) s += i % 3 == 0 ? '9' : '8';
    return s;
}

engine::Value repeated(const engine::Value& v, int n) {
    engine::ValueVector list(static_cast<size_t>(n), v);
    return engine::Value(list);
}

// Takes every window and the quit confirmation off the screen, as their close buttons would.
void closeWindows(Stage& s) {
    if (engine::Node* layer = s.layer())
        for (int tag : {Game::kTagWindow, Game::kTagQuit})
            while (layer->getChildByTag(tag)) layer->removeChildByTag(tag);
    s.wait(0.2);
}

engine::ValueMap lateSave() {
    auto save = Stage::shopSave();
    save["_coinNum"] = amount(28);
    save["_maxCoinNum"] = amount(28);
    save["_totalCoinNum"] = amount(30);
    save["_totalSalary"] = amount(27);
    save["_deposit"] = amount(28);
    save["_salary"] = repeated(engine::Value(amount(25)), 9);
    save["_couponNum"] = 9;
    save["_goalNum"] = 299;
    save["_areaNums"] = repeated(engine::Value(100), 10);
    save["_charaNums"] = intArray({29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10});
    save["_customerBook"] = repeated(engine::Value(true), 30);
    save["_totalCustomerNums"] = repeated(engine::Value(999999999), 30);
    save["_totalClaimNum"] = 999999999;
    save["_girlFlgs"] = repeated(engine::Value(true), 15);
    save["_girlLv"] = 14;
    save["_girlId"] = 14;
    save["_intimacy"] = 99;
    save["_showStoryDate"] = intArray({int(Stage::kMorning - 400 * 86400)});
    save["_startDate"] = Stage::kMorning - 400 * 86400;
    return save;
}

void lateShop(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(lateSave(), [] { return GameScreen::createScene<Game>(); });
    s.wait(2);
    snap("late-shop");
    if (auto* ui = dynamic_cast<UI*>(s.find({Game::kTagFooter}))) {
        ui->showItemWindow();
        s.wait(0.5);
        snap("late-item-window");
        closeWindows(s);
    }
    if (Game* g = s.game()) {
        g->showSalaryWindow();
        s.wait(0.5);
        snap("late-salary-window");
        closeWindows(s);
    }
    SaveNotice::showOnRunningScene();
    s.wait(1);
    snap("save-notice");
    s.wait(SaveNotice::kShownSeconds);
    s.keyBack();
    s.wait(0.5);
    snap("late-quit-dialog");
    closeWindows(s);
    s.tap(s.find({Game::kTagPropButton}));
    s.wait(kIntoTheVideo);
    snap("reward-video-shop");
}

void lateMenu(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(lateSave(), [] { return GameScreen::createScene<Game>(); });
    s.wait(1);
    auto* area = dynamic_cast<Area*>(s.find({Game::kTagAreaPanel}));
    if (!area) return;
    s.tap(support::menuItem(area, Area::kTagToggleMenu));
    s.wait(1);
    snap("menu-panel-late");
    if (auto* view = findType<engine::ScrollView>(area)) {
        view->setContentOffset(view->maxContainerOffset());  // scrolled to the last dish
        s.wait(0.3);
        snap("menu-panel-late-end");
    }
    area->showAreaWindow(9);
    s.wait(0.5);
    snap("late-dish-window");
    closeWindows(s);
    // One level short of the top, the last dish costs the most the table asks (26 digits).
    DataManager::getInstance()->setAreaNum(9, 99);
    area->showAreaWindow(9);
    s.wait(0.5);
    snap("late-dish-window-cost");
}

void lateStatistics(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(lateSave(), [] { return GameScreen::createScene<Detail>(); });
    s.wait(1);
    snap("late-statistics");
    s.tap(support::menuItem(s.find({Detail::kTagFooter}), UI::kTagSetting));
    s.wait(0.5);
    snap("settings-over-statistics");
}

void lateGirl(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(lateSave(), [] { return GameScreen::createScene<Girl>(); });
    s.wait(1);
    snap("late-girl");
    s.tap(s.find({Girl::kTagRewardButton}));
    s.wait(kIntoTheVideo);
    snap("reward-video-girl");
    s.wait(5);  // watched to the end: the reward is in, the next video counts down
    snap("girl-countdown");
}

void lateCollections(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(lateSave(), [] { return GameScreen::createScene<GirlBook>(); });
    s.wait(1);
    snap("late-girl-book");
    s.launchScene(lateSave(), [] { return GameScreen::createScene<History>(); });
    s.wait(1);
    snap("late-customers");
    if (auto* c = findType<Customer>(s.layer())) {
        c->showCustomerWindow(29);
        s.wait(0.5);
        snap("late-customer-window");
    }
}

}  // namespace

const std::vector<GalleryWalk>& lateGameWalks() {
    static const std::vector<GalleryWalk> walks = {
        {"late shop", lateShop},       {"late menu", lateMenu},
        {"late statistics", lateStatistics}, {"late girl", lateGirl},
        {"late collections", lateCollections},
    };
    return walks;
}
