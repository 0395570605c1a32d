// The very first start, end to end: no save, splash, loading, opening, and the whole tutorial
// played only by tapping where its pointers and windows show and swiping over customers.
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "GameApplication.h"
#include "Loading.h"
#include "Opening.h"
#include "SaveFields.h"
#include "Splash.h"
#include "TutorialPlayer.h"
#include "TutorialStep.h"
#include "engine/FileUtils.h"
#include "engine/Plist.h"

namespace {

constexpr const char* kPointerPicture = "tutorial/tutorial_y_00.png";
// The closing window's gift of 50000 is not money collected.
int giftState() { return tutorial_steps::named("closing gift")->state; }

// The count includes the node itself and its whole subtree, so a picture is found under whatever
// parent it hangs. A result of 0 for the scene therefore proves that the picture is nowhere on it.
int countPictures(const engine::Node* node, const std::string& picture) {
    int n = node->getPictureName() == picture ? 1 : 0;
    for (const auto& child : node->getChildren()) n += countPictures(child.get(), picture);
    return n;
}

}  // namespace

// Starts the game through GameApplication with no save written first, unlike the cases that launch
// a prepared shop. A case calls startGame, then passIntroduction to reach the shop floor, then
// ensurePanel, and only then playTutorial, which needs the floor and its drawer to tap on.
class FirstStartTest : public AreaSceneTest {
protected:
    // The game as the player starts it, from the splash.
    void startGame() {
        // The audio belongs to the director, which quitAndStartAgain discards, so every start has
        // to hand over a new recorder before the host launches.
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        captureLog();
        app = std::make_unique<GameApplication>();
        engine::HeadlessHost::Options o;
        // A fixed clock, seed and UTC offset (9 * 3600 = 32400 seconds) make each start play
        // alike. The data folder is the fixture's own, so a second start would find whatever save
        // the first one left.
        o.startTime = kMorning;
        o.seed = 11;
        o.dataDir = dataDir;
        o.searchPaths = searchPaths();
        o.utcOffset = 9 * 3600;
        host = std::make_unique<engine::HeadlessHost>(*app, o);
        ASSERT_TRUE(host->launch());
    }

    // Ends the run as a closed process would: memory goes, the data folder stays. The host was
    // built on a reference to the application, so it is destroyed first; the director and the
    // game's singletons follow, before startGame builds new ones.
    void quitAndStartAgain() {
        host.reset();
        app.reset();
        engine::Director::resetInstance();
        resetGameSingletons();
        logLines.clear();
        startGame();
    }

    bool saveExists() const { return std::filesystem::exists(dataDir + "data.plist"); }

    // Splash, loading and the opening, paged through with taps only.
    void passIntroduction() {
        host->frames(1);
        EXPECT_NE(dynamic_cast<Splash*>(layer()), nullptr);
        // The waits follow the screens' own timing: loading must be showing 2.2 seconds after the
        // first frame, and the opening 5.1 seconds after that.
        host->wait(2.2);
        EXPECT_NE(dynamic_cast<Loading*>(layer()), nullptr);
        host->wait(5.1);
        ASSERT_NE(dynamic_cast<Opening*>(layer()), nullptr);
        // Each tap is given up to 42 frames to take effect, and both loops stop as soon as the
        // opening is gone, so no stray tap lands on the shop floor. The limit of 60 taps turns an
        // opening that never ends into a failed assertion instead of an endless loop.
        for (int k = 0; k < 60 && dynamic_cast<Opening*>(layer()); ++k) {
            host->tap({kCx, kCy});
            for (int f = 0; f < 42 && dynamic_cast<Opening*>(layer()); ++f) host->frames(1);
        }
        ASSERT_NE(game(), nullptr) << "the opening leads to the shop floor";
    }

    // The opening has already brought up the shop floor here, so launchShopWithPanel cannot be
    // used. The failure is recorded without stopping the case, and the drawer is added at y = 1136
    // - 1800 = -664 so that the tutorial can still be played through.
    void ensurePanel() {
        if (panel()) return;
        ADD_FAILURE() << "the shop floor has no menu-development drawer at tag 86";
        auto area = Area::create();
        area->setPosition(0, 1136 - 1800);
        game()->addChild(area.get(), Game::kTagAreaPanel, Game::kTagAreaPanel);
    }

    engine::Node* windowButton() const {
        auto* window = find({Game::kTagWindow});
        if (!window) return nullptr;
        for (const auto& child : window->getChildren())
            if (dynamic_cast<engine::Menu*>(child.get()) && child->getChildrenCount()) return child->getChildren().front().get();
        return nullptr;
    }

    // The pointer's tip (the bottom centre of the finger, turned with it) lies on `target`
    // or close to its edge.
    void expectPointsAt(const engine::Node* pointer, const engine::Node* target, const char* what) {
        ASSERT_NE(pointer, nullptr) << what;
        ASSERT_NE(target, nullptr) << what;
        // Local (width / 2, 0) is the bottom centre of the unturned picture; converting it to
        // world space applies the pointer's rotation and its parents' positions.
        const engine::Vec2 tip = pointer->convertToWorldSpace({pointer->getContentSize().width / 2, 0});
        const engine::Size s = target->getContentSize();
        engine::Rect box(target->convertToWorldSpace({0, 0}), s);
        // The margin is 60 on every side: a 100 by 50 target at (200, 300) accepts tips in the 220
        // by 170 box that starts at (140, 240).
        engine::Rect near(box.getMinX() - 60, box.getMinY() - 60, s.width + 120, s.height + 120);
        EXPECT_TRUE(near.containsPoint(tip)) << what << ": tip at " << tip.x << "," << tip.y;
    }

    // Each stroke runs 60 units across the head, 30 to either side. Seats are looked up one at a
    // time, because the game runs on during a swipe and customers may change before the next
    // seat's turn.
    void swipeOverCustomers() {
        for (int k = 0; k < Game::kSeatCount; ++k) {
            Mob* mob = mobOnSeat(k);
            if (!mob) continue;
            const engine::Vec2 head = headOf(mob);
            host->swipe({head.x - 30, head.y}, {head.x + 30, head.y}, 0.1);
        }
    }

    // What one playthrough added up. Faults are gathered as text instead of asserted on the spot,
    // so play goes on and the test can print them all in one comparison.
    struct Run {
        Money spent = 0;
        Money collected = 0;
        std::vector<std::string> faults;
    };

    // Plays until the tutorial has ended (or stops at `stopAt`), as a player would, and watches
    // every move.
    Run playTutorial(int stopAt = INT_MAX) {
        Run run;
        Money lastMoney = data()->getCoinNum();
        int lastState = data()->getTutorialState();
        support::TutorialPlayer player({[this](engine::Vec2 p) { host->tap(p); }, [this](double s) { host->wait(s); },
                                        [this](int n) { host->frames(n); }, [this] { swipeOverCustomers(); },
                                        [this] { return game(); }});
        // The price is read before the tap because it depends on how many portions exist: the
        // first costs 1000 and the next 1300, so reading it afterwards would give the following
        // price.
        player.beforeMove = [&](support::Move move, const engine::Node* pointer, const engine::Node* target) {
            switch (move) {
            case support::Move::OpenFirstDish:
            case support::Move::MakeDish: run.spent += data()->getAddAreaCoinNum(0); break;
            case support::Move::OpenDrawer: expectPointsAt(pointer, target, "pointer 85"); break;
            case support::Move::TapRowButton: expectPointsAt(pointer, target, "pointer 251"); break;
            case support::Move::WashDishes:
                expectPointsAt(pointer, find({Game::kTagFooter, UI::kTagGaugeFrame}), "pointer 255 on the washing gauge");
                break;
            default: break;
            }
        };
        // Only rises in money count as collected; a purchase shows as a fall and is already in
        // `spent`. The sums balance as long as no single move both buys and collects.
        player.afterMove = [&](int now) {
            if (saveExists() && !tutorial_steps::hasEnded(now))
                run.faults.push_back("data.plist written in state " + std::to_string(now));
            Money money = data()->getCoinNum();
            Money delta = money - lastMoney;
            // True only for the move that carries the state past the gift. If money rises by 50120
            // on that move, 120 is counted as collected.
            if (lastState <= giftState() && now > giftState()) delta -= 50000;
            if (delta > 0) run.collected += delta;
            lastMoney = money;
            lastState = now;
            if (now > tutorial_steps::startState() && !tutorial_steps::hasEnded(now)) checkFooter(now, run);
        };
        player.play(stopAt);
        return run;
    }

    void checkFooter(int state, Run& run) {
        // Both ends of the range are included: the dish button works from the wait for washed
        // dishes through the make-a-dish pointers, and in no other state checked here.
        const bool dishWorks = state >= tutorial_steps::waitingState(tutorial_steps::Wait::DishesWashed) &&
                               state <= tutorial_steps::named("make-a-dish pointers")->state;
        for (int tag : {UI::kTagDish, UI::kTagHistory, UI::kTagDetail, UI::kTagSetting, UI::kTagItem}) {
            auto* menu = dynamic_cast<engine::Menu*>(find({Game::kTagFooter, tag}));
            if (!menu) {
                run.faults.push_back("no footer menu " + std::to_string(tag));
                continue;
            }
            const bool works = tag == UI::kTagDish && dishWorks;
            // The enabled flag and the tint must agree: white on a working button, gray on a
            // blocked one. Either one being off is a fault.
            if (menu->isEnabled() != works || !(menu->getColor() == (works ? engine::Color3B::white() : engine::Color3B::gray())))
                run.faults.push_back("state " + std::to_string(state) + ": footer button " + std::to_string(tag) +
                                     (menu->isEnabled() ? " enabled" : " disabled"));
        }
    }
};

TEST_F(FirstStartTest, TheWholeFirstStartEndsWithTheFirstSave) {
    startGame();
    ASSERT_FALSE(saveExists());
    passIntroduction();
    EXPECT_EQ(data()->getTutorialState(), tutorial_steps::startState());
    EXPECT_NE(find({Game::kTagShutter}), nullptr);
    EXPECT_NE(find({Game::kTagVeil}), nullptr);
    host->frames(1);
    ensurePanel();

    Run run = playTutorial();
    ASSERT_EQ(data()->getTutorialState(), tutorial_steps::endState()) << "the tutorial did not end";
    host->frames(2);
    // Footer checks stop at the end; no fault may be repeated on more than the frames it lasted.
    EXPECT_EQ(run.faults, std::vector<std::string>{});

    ASSERT_TRUE(saveExists());
    const engine::ValueMap saved = savedFile();
    // Equal sizes mean that the first save is a full one, with an entry for each declared save
    // field.
    EXPECT_EQ(saved.size(), DataManager::saveFields().size());
    EXPECT_EQ(saved.at("_tutorialState").asInt(), tutorial_steps::endState());
    EXPECT_EQ(saved.at("_coinNum").asString(), money::toText(data()->getCoinNum()));

    const Money start = 50000;
    EXPECT_EQ(run.spent, Money(1000 + 1300)) << "the first dish opened, then one more portion";
    // The two checkpoints tested at the end of this file, more than 500 and more than 100, add up
    // to this 600.
    EXPECT_GT(run.collected, Money(600));
    // The whole ledger must close: with 700 collected, 50000 + 700 - 2300 + the gift of 50000
    // leaves 98400.
    EXPECT_EQ(data()->getCoinNum(), Money(start + run.collected - run.spent + 50000));

    EXPECT_EQ(countPictures(scene(), kPointerPicture), 0) << "a pointer is left";
    // At rest these header nodes have a z-order equal to their tag, so a different value means
    // that one was left raised or lowered.
    for (int tag : {Game::kTagMoney, Game::kTagCustomerCount, Game::kTagUnitPrice, Game::kTagCounterRight, Game::kTagGoalFrame,
                    Game::kTagGoalProgress, Game::kTagGoalTitle, Game::kTagGoalLabel}) {
        ASSERT_NE(find({tag}), nullptr) << tag;
        EXPECT_EQ(find({tag})->getLocalZOrder(), tag) << "z-order of " << tag << " restored";
    }
    EXPECT_NE(find({Game::kTagGirlIcon}), nullptr) << "the girl icon comes at the end";
    EXPECT_EQ(find({Game::kTagShutter}), nullptr);
    EXPECT_EQ(find({Game::kTagVeil}), nullptr);

    for (int tag : {UI::kTagDish, UI::kTagHistory, UI::kTagDetail, UI::kTagSetting, UI::kTagItem}) {
        auto* menu = dynamic_cast<engine::Menu*>(find({Game::kTagFooter, tag}));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isEnabled()) << tag;
        EXPECT_EQ(menu->getColor(), engine::Color3B::white()) << tag;
    }
    const int washed = data()->getDishWashingNum();
    host->tap(centreOf(find({Game::kTagFooter, UI::kTagDish})->getChildren().front().get()));
    host->frames(2);
    // The washing counter wraps at 30, so a tap at 29 must give 0. Comparing with the value read
    // just before the tap keeps the check independent of how much the tutorial washed.
    EXPECT_EQ(data()->getDishWashingNum(), (washed + 1) % 30) << "the footer works again";
}

TEST_F(FirstStartTest, QuittingDuringTheTutorialStartsItAgainFromTheBeginning) {
    startGame();
    passIntroduction();
    host->frames(1);
    ensurePanel();
    // Halfway, in the middle of the header's windows.
    const int halfway = tutorial_steps::named("money on hand")->state + 1;
    playTutorial(halfway);
    ASSERT_EQ(data()->getTutorialState(), halfway);
    // Going to the background is when a running game normally saves, which makes it the moment to
    // prove that an unfinished tutorial writes nothing.
    host->background();
    host->wait(1);
    EXPECT_FALSE(saveExists()) << "nothing is saved while the tutorial runs";

    quitAndStartAgain();
    passIntroduction();
    // The data folder was kept across the restart, so the starting state, no first dish and the
    // initial 50000 show that no progress survived the quit.
    EXPECT_EQ(data()->getTutorialState(), tutorial_steps::startState());
    EXPECT_EQ(data()->getAreaNum(0), 0);
    EXPECT_EQ(data()->getCoinNum(), Money(50000));
    EXPECT_NE(find({Game::kTagShutter}), nullptr);
    EXPECT_NE(find({Game::kTagVeil}), nullptr);
    host->frames(1);
    EXPECT_NE(dynamic_cast<Claim*>(find({Game::kTagWindow})), nullptr) << "the introduction scenario plays again";
}

// With the shipped dishes the tutorial must still be playable: in state 19 only the ten
// customers seated in state 17 can pay (no other customer comes then), and in state 39 the one
// customer of state 37 must bring more than 100 at the first dish's second level.
TEST_F(FirstStartTest, ShippedFirstDishPaysPastTheTutorialCheckpoints) {
    startGame();
    host->frames(1);
    DataManager* d = data();
    // The dish count is set directly, with no tutorial played, and the price is read after each
    // change. The comparison is strict: with ten customers a unit price of 50 gives exactly 500
    // and fails, while 51 gives 510 and passes.
    d->setAreaNum(0, 1);
    EXPECT_GT(Money(d->getMaxCustomerNum()) * d->getTotalUnitPrice(), Money(500))
        << "ten customers at the first dish's first level cannot pay more than 500: the tutorial stops in state 19";
    d->setAreaNum(0, 2);
    // A single customer pays here, so the unit price is not multiplied and must itself be above
    // 100.
    EXPECT_GT(d->getTotalUnitPrice(), Money(100)) << "one customer at level 2 cannot pay more than 100 in state 39";
}
