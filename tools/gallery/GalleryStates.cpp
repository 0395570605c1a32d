/*
 * Drives the game through scripted scenes and calls `snap` with a name once the wanted picture is
 * on the screen. Walks build a save by taking Stage::shopSave() and overwriting single keys,
 * launch a scene with it, and then tap, open windows by direct calls and let time pass. Nodes are
 * looked up by tag or type, and a step whose node is missing is skipped or ends its walk without a
 * snap. The waits are part of the script: each `snap` follows a wait or a loop of frames that lets
 * the screen get there. galleryWalks() joins these walks with the late game's.
 */
#include "GalleryStates.h"

#include <filesystem>
#include <string>
#include <variant>

#include "Area.h"
#include "Claim.h"
#include "ClaimTest.h"
#include "GameScreen.h"
#include "GallerySaves.h"
#include "Customer.h"
#include "DataManager.h"
#include "Detail.h"
#include "Game.h"
#include "Girl.h"
#include "GirlBook.h"
#include "History.h"
#include "Opening.h"
#include "Nodes.h"
#include "Stage.h"
#include "Store.h"
#include "TutorialStep.h"
#include "UI.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"

namespace {

using gallery::boolArray;
using gallery::findType;
using gallery::intArray;

engine::ValueMap fullShopSave() {
    auto save = Stage::shopSave();
    save["_charaNums"] = intArray({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    return save;
}

engine::ValueMap dishesSave() {
    auto save = Stage::shopSave();
    save["_areaNums"] = intArray({24, 12, 8, 3, 1, 0, 0, 0, 0, 0});  // one row full of bowls
    return save;
}

// The state chooses the tutorial step the shop starts in. The coins are a string because the save
// keeps money as decimal text, while the state stays a plain number.
engine::ValueMap tutorialSave(int state) {
    auto save = Stage::shopSave();
    save["_tutorialState"] = state;
    save["_coinNum"] = std::string("50000");
    return save;
}

engine::Node* footerItem(Stage& s, int tag) { return support::menuItem(s.find({Game::kTagFooter}), tag); }

// Plays a scenario on the shop floor and stops at the first step whose balloons satisfy
// `wanted` (upper and lower balloon pictures); false when the scenario ends first.
bool playScenarioUntil(Stage& s, const std::string& file,
                       const std::function<bool(const std::string&, const std::string&)>& wanted) {
    Game* game = s.game();
    auto player = Claim::create();
    if (!game || !player) return false;
    player->loadFile(file);
    // The player carries the window tag and stays on the floor whether the scenario matched or
    // ended. The caller takes it off through that tag before it plays the next one.
    game->addChild(player.get(), Game::kTagWindow, Game::kTagWindow);
    player->start();
    s.wait(3);  // the cut-in
    // The step limit ends the loop even for a scenario that never ends: at most 40 taps, 0.6
    // seconds apart. Balloons are judged before the tap, so the first step after the cut-in counts
    // too.
    for (int step = 0; step < 40 && !player->hasEnded(); ++step) {
        // Fetched anew on every step, and it may be null, which `picture` reads as no balloon.
        engine::Node* talk = player->getTalkLayer();
        // A balloon that is missing or hidden gives an empty name, so `wanted` can test for
        // "shown" with empty() alone.
        auto picture = [talk](int tag) {
            engine::Node* n = talk ? talk->getChildByTag(tag) : nullptr;
            return n && n->isVisible() ? n->getPictureName() : std::string();
        };
        if (wanted(picture(Claim::kTagUpperBalloon), picture(Claim::kTagLowerBalloon))) {
            s.wait(0.5);
            return true;
        }
        s.tap({320, 568});
        s.wait(0.6);
    }
    return false;
}

// Matches anywhere in the name, so a part such as "balloon_l_2" works whatever stands before or
// after it. An empty name, meaning no balloon, never matches the parts used here.
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

void firstStart(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchGame(std::nullopt);
    s.wait(0.8);
    snap("splash");
    s.wait(2.5);
    snap("loading");
}

// Every page as the player sees it: one that turns by itself while it shows, one that waits
// for a tap once it takes taps (its hint showing), and the closing scroll at its end. Page N
// of the names is the picture the counter shows after it has reached N.
void opening(Stage& s, const GalleryWalk::Snap& snap) {
    auto save = Stage::shopSave();
    save["_tutorialState"] = 0;
    save["_startNum"] = 0;
    s.launchScene(save, [] { return GameScreen::createScene<Opening>(); });
    // Once the opening has given way to another layer, this returns one more than kFinished, which
    // is what ends the loop below.
    auto page = [&s] {
        auto* o = s.layerAs<Opening>();
        return o ? o->getPageCounter() : Opening::kFinished + 1;
    };
    auto takesTaps = [&s] { return s.layerAs<Opening>() && s.layerAs<Opening>()->isTouchEnabled(); };
    constexpr int kPatience = 60 * 5;  // frames
    // The counter is read again on every round instead of being counted up here, so the walk
    // follows the scene even when a page turns during a wait.
    for (unsigned shown = page(); shown <= Opening::kFinished; shown = page()) {
        // The index asked for is one behind the counter: with the counter at 3, this asks about
        // index 2.
        if (Opening::leavesByItself(shown - 1)) {
            // Half the delay lands in the middle of the page's time, well before it turns.
            s.wait(Opening::kPageDelay / 2);
        } else {
            // Stops at whichever comes first: the page takes taps, the page turns, or 300 frames
            // have gone by.
            for (int k = 0; k < kPatience && page() == shown && !takesTaps(); ++k) s.frames(1);
            s.frames(2);
        }
        // The page turned while waiting, so a shot now would carry the wrong number; the next
        // round starts from the new counter.
        if (page() != shown) continue;
        snap("opening-page" + std::to_string(shown));
        if (takesTaps()) s.tap({320, 568});
        // Without this wait the next round could find the same counter and shoot the same page
        // twice.
        for (int k = 0; k < kPatience && page() == shown; ++k) s.frames(1);
        if (page() == shown) return;  // stuck: the walk reports what it reached
    }
}

void tutorial(Stage& s, const GalleryWalk::Snap& snap) {
    // Every step that opens a picture window, named after the picture ("tutorial_w_03.png").
    for (const auto& step : tutorial_steps::table()) {
        for (const auto& action : step.work) {
            const auto* window = std::get_if<tutorial_steps::ShowWindow>(&action);
            if (!window) continue;
            const std::string image = window->image;
            // For "tutorial_w_03.png" the last underscore is at 10, so the digits start at 11 and
            // run to the dot at 13. That leaves "03" and the name "tutorial-window03".
            const size_t digits = image.rfind('_') + 1;
            s.launchScene(tutorialSave(step.state), [] { return GameScreen::createScene<Game>(); });
            s.wait(1.5);
            snap("tutorial-window" + image.substr(digits, image.rfind('.') - digits));
        }
    }
}

void shopFloor(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(Stage::shopSave(), [] { return GameScreen::createScene<Game>(); });
    s.wait(1);
    snap("shop-empty");
    // A missing footer is harmless here: dynamic_cast of a null pointer gives null, and the block
    // is skipped.
    if (auto* footer = s.find({Game::kTagFooter}); auto* ui = dynamic_cast<UI*>(footer)) {
        ui->showItemWindow();
        s.wait(0.5);
        snap("item-window");
        s.keyBack();
        s.wait(0.5);
    }
}

void shopFull(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(fullShopSave(), [] { return GameScreen::createScene<Game>(); });
    s.wait(2);
    snap("shop-full");
    if (Game* g = s.game()) {
        g->startFever();
        s.wait(1.5);
        snap("fever");
    }
}

void menuPanel(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(dishesSave(), [] { return GameScreen::createScene<Game>(); });
    s.wait(1);
    auto* area = dynamic_cast<Area*>(s.find({Game::kTagAreaPanel}));
    if (!area) return;
    s.tap(support::menuItem(area, Area::kTagToggleMenu));
    s.wait(1);
    snap("menu-panel");
    // In dishesSave the entry at index 2 is 8 and the one at index 5 is 0, so the two shots take
    // the window of a dish already made and of one not yet there.
    area->showAreaWindow(2);
    s.wait(0.5);
    snap("dish-window-make");
    // Removed before the next one opens, so that two windows do not lie over each other in the
    // second shot.
    if (auto* w = s.find({Game::kTagWindow})) w->removeFromParent();
    area->showAreaWindow(5);
    s.wait(0.5);
    snap("dish-window-open");
}

void scenarios(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(Stage::shopSave(), [] { return GameScreen::createScene<Game>(); });
    s.wait(1);
    // The shot depends on the result: a scenario that ends without the wanted balloons gives no
    // picture, and the walk goes on to the next file.
    if (playScenarioUntil(s, "claimplist/_event_03.plist", [](const std::string& upper, const std::string& lower) {
            return !upper.empty() && contains(lower, "balloon_l_0");
        }))
        snap("complaint-both-balloons");
    if (auto* w = s.find({Game::kTagWindow})) w->removeFromParent();
    if (playScenarioUntil(s, "claimplist/_event_00.plist",
                          [](const std::string&, const std::string& lower) { return contains(lower, "balloon_l_2"); }))
        snap("story-thought-cloud");
    if (auto* w = s.find({Game::kTagWindow})) w->removeFromParent();
    if (playScenarioUntil(s, "claimplist/_menu_01.plist",
                          [](const std::string& upper, const std::string&) { return !upper.empty(); }))
        snap("dish-story");
}

void miniGame(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(Stage::shopSave(), [] { return GameScreen::createScene<Game>(); });
    s.wait(1);
    Game* g = s.game();
    if (!g) return;
    g->showYaruki();
    s.wait(2.5);  // slid in, and the start banner gone
    engine::Node* window = nullptr;
    // There is no break, so the last child with the window tag wins, the one added latest if
    // several share the same order.
    for (const auto& c : g->getChildren())
        if (c->getTag() == Game::kTagWindow) window = c.get();
    engine::Menu* menu = findType<engine::Menu>(window);
    // The count is checked first because front() on an empty list is undefined. The menu's first
    // child is what gets tapped.
    engine::Node* area = menu && menu->getChildrenCount() ? menu->getChildren().front().get() : nullptr;
    for (int i = 0; i < 12; ++i) s.tap(area);
    s.wait(0.3);
    snap("minigame");
    // Stops tapping as soon as the mini-game is no longer active; with the 12 taps above, at most
    // 42 in all.
    for (int i = 0; i < 30 && g->isYarukiActive(); ++i) s.tap(area);
    s.wait(0.5);
    snap("minigame-won");
}

void goal(Stage& s, const GalleryWalk::Snap& snap) {
    auto save = Stage::shopSave();
    // Three salaries waiting, stored as the save keeps money: decimal text.
    save["_salary"] = engine::ValueVector{"1200", "1200", "1500"};
    save["_goalNum"] = 49;
    s.launchScene(save, [] { return GameScreen::createScene<Game>(); });
    s.wait(1);
    Game* g = s.game();
    if (!g) return;
    DataManager::getInstance()->setNormaCutInFlg(true);  // as reaching the goal leaves it
    g->showNormaCutIn();
    s.wait(0.8);
    snap("goal-cutin");
    s.wait(4);
    g->showSalaryWindow();
    s.wait(0.5);
    snap("salary-window");
    // The salary window goes first, so that the back key acts on the bare shop floor and the
    // dialog is shot without a window under it.
    if (auto* w = s.find({Game::kTagWindow})) w->removeFromParent();
    s.keyBack();
    s.wait(0.5);
    snap("quit-dialog");
    if (auto* quit = s.find({Game::kTagQuit})) quit->removeFromParent();
    s.wait(0.2);
    s.tap(footerItem(s, UI::kTagSetting));
    s.wait(0.5);
    snap("settings");
}

void girl(Stage& s, const GalleryWalk::Snap& snap) {
    auto save = Stage::shopSave();
    save["_spStartNum"] = 0;
    s.launchScene(save, [] { return GameScreen::createScene<Girl>(); });
    s.wait(1);
    snap("girl-help");
    // The help is closed by a tap on its own menu item, as a player would; if there is none, the
    // walk simply goes on.
    if (auto* help = support::menuItem(s.layer(), Girl::kTagOverlay)) s.tap(help);
    s.wait(0.5);
    auto* g = s.layerAs<Girl>();
    if (!g) return;
    g->showTalk(DataManager::getInstance()->getGirlDefaultTalk());
    s.wait(1);
    snap("girl-talking");
    g->showItemWindow(3);
    s.wait(0.5);
    snap("present-window");
}

void girlBook(Stage& s, const GalleryWalk::Snap& snap) {
    auto save = Stage::shopSave();
    // Only the first three flags are set, so index 1, opened below, is a collected one and the
    // page also shows entries still missing.
    save["_girlFlgs"] = boolArray({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    s.launchScene(save, [] { return GameScreen::createScene<GirlBook>(); });
    s.wait(1);
    snap("girl-book");
    if (auto* book = s.layerAs<GirlBook>()) {
        book->showWindow(1);
        s.wait(0.5);
        snap("girl-book-window");
    }
}

void history(Stage& s, const GalleryWalk::Snap& snap) {
    auto save = dishesSave();
    // The false entries, at 5, 6 and 9, are the ones with a count of 0 in the next list. Keep the
    // two lists in step, or the page would show a customer met zero times.
    save["_customerBook"] = boolArray({1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    save["_totalCustomerNums"] = intArray({3, 5, 2, 7, 1, 0, 0, 4, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    s.launchScene(save, [] { return GameScreen::createScene<History>(); });
    s.wait(1);
    auto* h = s.layerAs<History>();
    if (!h) return;
    snap("history-customers");
    if (auto* c = findType<Customer>(h)) {
        c->showCustomerWindow(1);
        s.wait(0.5);
        snap("customer-window");
        // On this scene windows hang under History's own tag, not Game's. It must be gone before
        // the list is scrolled and shot.
        if (auto* w = s.find({History::kTagWindow})) w->removeFromParent();
    }
    if (auto* view = findType<engine::ScrollView>(h)) {
        view->setContentOffset(view->maxContainerOffset());  // scrolled to the last row
        s.wait(0.3);
        snap("history-customers-end");
    }
    h->showPage(1);
    s.wait(0.8);
    snap("history-stories");
    h->showPage(2);
    s.wait(0.8);
    snap("history-stores");
    if (auto* st = findType<Store>(s.layer())) {
        st->showSceneryWindow(0);
        s.wait(0.5);
        snap("store-window");
    }
}

// A shop three days into play: the records have grown, and the start is dated by the first
// story, seen on the first day.
void statistics(Stage& s, const GalleryWalk::Snap& snap) {
    auto save = Stage::shopSave();
    save["_totalCustomerNums"] = intArray({40, 25, 12, 8, 3});
    save["_totalClaimNum"] = 7;
    save["_maxCoinNum"] = std::string("1234567");
    save["_totalCoinNum"] = std::string("9876543");
    save["_totalSalary"] = std::string("45000");
    // Three days are 3 * 86400 = 259200 seconds before kMorning. The cast is needed because
    // intArray takes ints.
    save["_showStoryDate"] = intArray({int(Stage::kMorning - 3 * 86400)});
    s.launchScene(save, [] { return GameScreen::createScene<Detail>(); });
    s.wait(1);
    snap("statistics");
}

void viewer(Stage& s, const GalleryWalk::Snap& snap) {
    s.launchScene(Stage::shopSave(), [] { return GameScreen::createScene<ClaimTest>(); });
    // The viewer lists the scenario files of the writable directory.
    std::error_code ec;
    // With `ec` passed, a failed copy, such as onto a file already there, does not throw and the
    // walk continues.
    std::filesystem::copy_file(std::string(BEEFBOWL_SOURCE_RESOURCES) + "/claimplist/_event_03.plist",
                               s.dataDir() + "_event_03.plist", ec);
    // The first viewer was created before the file was copied; a new one is made so that its
    // listing can include it.
    engine::Director::getInstance()->replaceScene(GameScreen::createScene<ClaimTest>().get());
    s.wait(0.5);
    snap("scenario-viewer");
}

}  // namespace

const std::vector<GalleryWalk>& galleryWalks() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const std::vector<GalleryWalk> walks = [] {
        std::vector<GalleryWalk> all = {
            {"first start", firstStart}, {"opening", opening},     {"tutorial", tutorial},   {"shop floor", shopFloor},
            {"full shop", shopFull},     {"menu panel", menuPanel}, {"scenarios", scenarios}, {"mini-game", miniGame},
            {"goal", goal},              {"girl", girl},           {"girl book", girlBook},  {"history", history},
            {"statistics", statistics},  {"scenario viewer", viewer},
        };
        // Both calls return the same static list, so begin and end belong together; a function
        // returning a copy would break this. The 5 late walks follow the 14 above, 19 in all.
        all.insert(all.end(), lateGameWalks().begin(), lateGameWalks().end());
        return all;
    }();
    return walks;
}
