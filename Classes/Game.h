#pragma once
// The shop floor: the main screen and the frame loop of the whole game. Its methods are
// spread over several files by topic: Game.cpp (creation, frame loop, header), GameCustomers.cpp
// (seats, arrivals, doors, crowd voices), GameGoal.cpp (goal and salary), GameEvents.cpp
// (scenario events, motivation mini-game, fever), GameTutorial.cpp, GameProp.cpp (daily prop).
#include <array>
#include <string>
#include <vector>

#include "GameScreen.h"
#include "Mob.h"
#include "Money.h"
#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Scene.h"

class DataManager;
namespace tutorial_steps {
struct Step;
}

class Game : public GameScreen {
public:
    // One seat of the shop: where a customer sits, how large it is drawn, and its tag
    // (also its z-order, so front rows cover the rows behind them).
    struct MobPos {
        float x;
        float y;
        float scale;
        int tag;
    };
    static constexpr int kSeatCount = 20;
    static constexpr int kFirstSeatTag = 24;
    static const std::array<MobPos, kSeatCount> POS;
    // Seat numbers in the order they fill: front row from the middle outwards, then the rows
    // behind. A small shop uses only the first entries.
    static const std::array<int, kSeatCount> SORT;

    // Node tags of the shop floor (z-order equal to the tag unless noted).
    enum Tag {
        kTagSky = 15,
        kTagScenery = 16,
        kTagShutter = 17,
        kTagWalkingZ = 19,  // z-order of a customer on its way to a seat
        kTagDoorLeft = 20,
        kTagDoorRight = 21,
        kTagInterior = 22,
        kTagParticle = 23,
        kTagCounter = 56,
        kTagCounterRight = 57,
        kTagGirlIcon = 59,
        kTagGoalFrame = 61,
        kTagGoalProgress = 62,
        kTagGoalTitle = 63,
        kTagGoalLabel = 64,
        kTagSalaryButton = 67,
        kTagSalaryBadge = 68,
        kTagSalaryCount = 69,
        kTagCoin = Mob::kTagCoin,
        kTagHeader = 79,
        kTagMoney = 80,
        kTagCustomerCount = 81,
        kTagFullSign = 82,
        kTagUnitPrice = 83,
        kTagVeil = 84,
        kTagPointer = 85,
        kTagAreaPanel = 86,
        kTagPropButton = 91,
        kTagCutInBg = 245,
        kTagCutInText = 246,
        kTagFooter = GameScreen::kTagFooter,
        kTagCouponBadge = 248,
        kTagCouponCount = 249,
        kTagWindow = 252,
        kTagQuit = 253,
        kTagPointerTop = 255,
    };
    static constexpr int kCutInZ = 259;

    static engine::RefPtr<Game> create() { return engine::makeRef<Game>(); }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // --- header, labels, icons (Game.cpp) ---
    void showHeader();
    void showCoin();
    void showNumber();
    void showUnitPrice();
    void showItemNum();
    void showGirl();
    void showAreaLayer();
    void changeStore();
    void addEvents();

    // --- customers (GameCustomers.cpp) ---
    void spawn();
    void initMob();
    void showMob();
    // One arrival's doors: open, a moment, closed again.
    void openDoor();
    // Open and left open (the fever); false is one arrival's, as openDoor().
    void openDoor(bool stayOpen);
    void closeDoor();
    void gaya();

    // --- goal and salary (GameGoal.cpp) ---
    void showGoal();
    void showGoalLabel();
    void showSalary();
    void showSalaryWindow();
    void showNormaCutIn();

    // --- scenario events, motivation mini-game, fever (GameEvents.cpp) ---
    void claim(int id);
    void showYaruki();
    // Every tap on the mini-game's tap area, counted or not.
    void yarukiAreaTapped();
    void yarukiTap();
    void yarukiFailed();
    void startFever();
    void showParticle();
    // Run by the data manager once the fever is over, on the shop floor on stage then.
    void feverEnded();

    // --- tutorial (GameTutorial.cpp) ---
    // Runs the step of the current state, if it has one, and adds 1.
    void tutorial();
    void showTutorialWindow(const std::string& image);

    // --- daily prop (GameProp.cpp) ---
    void PropButton();
    void KivADOK(engine::EventCustom* event);

    // Passing state, for the windows and tests that look at it.
    int getTapCount() const { return tapCount_; }
    float getTimeLeft() const { return timeLeft_; }
    bool isYarukiActive() const { return yarukiActive_; }

protected:
    // The back key asks whether to quit.
    void onBackKey() override;
    // A new customer of kind `id` who, once served, updates the goal and the salary.
    engine::RefPtr<Mob> makeCustomer(int id);
    // Places a customer of kind `id` directly on a seat (restored or returning customers).
    void seatCustomer(int seat, int id);
    bool seatIsFree(int seat) const;
    // The goal board's top-left corner. The board, the salary button and the girl icon stand
    // in one strip on the counter, between the front row's heads and the menu panel's edge,
    // so that none of them hides a seated customer's head.
    engine::Vec2 goalFramePosition() const;
    // Where the header's labels may reach leftwards: clear of the daily prop button.
    float headerLeftBound() const;
    void openGirlScreen();
    // One action of a tutorial step (the actions of TutorialStep.h, in GameTutorial.cpp).
    template <typename Action>
    void runTutorialAction(const Action& action);

    DataManager* data_ = nullptr;
    int tapCount_ = 0;
    float timeLeft_ = 0;
    bool yarukiActive_ = false;
    Money tutorialCoinBaseline_ = 0;
    Money shownCoins_ = 0;  // the amount the money label shows
    // This screen's own "ADOK" listener; tied to the layer, so it goes with it.
    engine::RefPtr<engine::EventListenerCustom> adokListener_;
};
