// The tutorial's table of steps, in order of their states (run by GameTutorial.cpp), and what
// the rest of the game asks of it.
#include <algorithm>

#include "Area.h"
#include "Game.h"
#include "Texts.h"
#include "TutorialStep.h"
#include "UI.h"

using namespace tutorial_steps;

namespace {

using From = Spot::From;
// The tag tells a RemovePointer which pointer to take away. The floor and list pointers are shown
// as a pair; the top pointer's tag is reused by several steps, so each use must be removed before
// the next is added.
constexpr int kFloorPointer = Game::kTagPointer;
constexpr int kTopPointer = Game::kTagPointerTop;
constexpr int kListPointer = Area::kTagTutorialPointer;
// The panel's first dish, where it is opened and where it is made.
constexpr Spot kPanelHandle = {From::Top, -238, -500};

}  // namespace

namespace tutorial_steps {

// Each entry gives a state, a name, the actions run in order, what is waited for next and, for
// some, the earnings needed first. The next entry's state leaves room for the wait: one on after
// Wait::Nothing (10 to 11), two on for a single wait (8 to 10) and three on for OkThenDishMade (31
// to 34). Entries must stay in rising order, since the first and last give the start and end
// states.
const std::vector<Step>& table() {
    // Here, not beside the other constants: the table may be asked for before those of this
    // file are made. Made once, like the table: it is asked for every frame.
    static const std::vector<int> kFooterButtons = {UI::kTagDish, UI::kTagHistory, UI::kTagSetting, UI::kTagItem, UI::kTagDetail};
    // Raised at state 41 and lowered at 43 through this same list, so no piece of the board stays
    // lifted.
    static const std::vector<int> kGoalBoard = {Game::kTagCounterRight, Game::kTagGoalFrame, Game::kTagGoalProgress,
                                                Game::kTagGoalTitle, Game::kTagGoalLabel};
    // Never destroyed: a save at the end of the process still asks it.
    static const auto* kSteps = new std::vector<Step>{
        {0, "introduction", {SetFooter{kFooterButtons, false}, PlayScenario{"claimplist/_menu_tutorial00.plist"}}, Wait::ScenarioEnd},
        {2, "gift of the funds", {ShowMessage{&texts::kTutorialFunds, 36}}, Wait::WindowClosed},
        {4, "pause before the drawer", {Delay{0.5f}}, Wait::DelayOver},
        {6, "drawer window", {ShowWindow{"tutorial/tutorial_w_00.png"}}, Wait::WindowClosed},
        {8, "first-dish pointers",
         {AddPointer{On::Floor, kFloorPointer, kPanelHandle, 0},
          AddPointer{On::PanelList, kListPointer, {From::Fixed, -170, 1375}, -90}},
         Wait::FirstDishOpened},
        {10, "first-dish pointers away", {RemovePointer{On::Floor, kFloorPointer}, RemovePointer{On::PanelList, kListPointer}}, Wait::Nothing},
        {11, "pause after the first dish", {Delay{2}}, Wait::DelayOver},
        {13, "first-dish window", {ShowWindow{"tutorial/tutorial_w_01.png"}}, Wait::WindowClosed},
        {15, "shutter up", {ClosePanel{}, RaiseShutter{}}, Wait::VeilFaded},
        {17, "full shop", {ShowWindow{"tutorial/tutorial_w_02.png"}, TakeCoinBaseline{}, FillShop{}}, Wait::WindowClosed},
        {19, "money on hand",
         {ShowWindow{"tutorial/tutorial_w_03.png"}, AddPointer{On::Floor, kTopPointer, {From::Top, 238, -110}, 180},
          Lift{{Game::kTagMoney}, true}},
         Wait::WindowClosed, 500},
        {21, "customer count",
         {Lift{{Game::kTagMoney}, false}, RemovePointer{On::Floor, kTopPointer},
          AddPointer{On::Floor, kTopPointer, {From::Top, 238, -150}, 180}, ShowWindow{"tutorial/tutorial_w_04.png"},
          Lift{{Game::kTagCustomerCount}, true}},
         Wait::WindowClosed},
        {23, "pause after the header", {Lift{{Game::kTagCustomerCount}, false}, RemovePointer{On::Floor, kTopPointer}, Delay{0.5f}}, Wait::DelayOver},
        {25, "dish-washing window", {ShowWindow{"tutorial/tutorial_w_05.png"}}, Wait::WindowClosed},
        {27, "dish-washing pointer", {AddPointer{On::Floor, kTopPointer, {From::Bottom, 0, 270}, 0}, SetFooter{{UI::kTagDish}, true}},
         Wait::DishesWashed},
        {29, "pause after washing", {Delay{1}}, Wait::DelayOver},
        {31, "make-a-dish pointers",
         {SetFooter{{UI::kTagDish}, false}, RemovePointer{On::Floor, kTopPointer}, ShowWindow{"tutorial/tutorial_w_06.png"},
          AddPointer{On::Floor, kFloorPointer, kPanelHandle, 0},
          AddPointer{On::PanelList, kListPointer, {From::Fixed, 170, 1400}, -90}},
         Wait::OkThenDishMade},
        {34, "make-a-dish pointers away", {RemovePointer{On::Floor, kFloorPointer}, ClosePanel{}, RemovePointer{On::PanelList, kListPointer}},
         Wait::Nothing},
        {35, "pause after making", {Delay{1}}, Wait::DelayOver},
        {37, "one more customer", {ShowWindow{"tutorial/tutorial_w_07.png"}, TakeCoinBaseline{}, SpawnCustomer{}}, Wait::WindowClosed},
        {39, "unit price",
         {AddPointer{On::Floor, kTopPointer, {From::Top, -128, -70}, -90}, Lift{{Game::kTagUnitPrice}, true},
          ShowWindow{"tutorial/tutorial_w_08.png"}},
         Wait::WindowClosed, 100},
        // The last pointer stands above the goal board, pointing down at it.
        {41, "goal board",
         {Lift{{Game::kTagUnitPrice}, false}, Lift{kGoalBoard, true}, RemovePointer{On::Floor, kTopPointer},
          AddPointer{On::Floor, kTopPointer, {From::GoalFrame, 78, 55}, 0}, ShowWindow{"tutorial/tutorial_w_09.png"}},
         Wait::WindowClosed},
        {43, "closing scenario", {Lift{kGoalBoard, false}, RemovePointer{On::Floor, kTopPointer}, PlayScenario{"claimplist/_menu_tutorial01.plist"}},
         Wait::ScenarioEnd},
        {45, "closing gift",
         {ShowMessage{&texts::kTutorialDone, 28},
          AddCoins{50000}},
         Wait::WindowClosed},
        {47, "footer back", {SetFooter{kFooterButtons, true}}, Wait::TutorialEnded},
    };
    return *kSteps;
}

// Null means that the state is a waiting one or that the tutorial is over; tutorial() relies on
// this to do nothing.
const Step* stepAt(int state) {
    const auto& steps = table();
    auto it = std::find_if(steps.begin(), steps.end(), [state](const Step& s) { return s.state == state; });
    return it == steps.end() ? nullptr : &*it;
}

// Finds a step by its exact name, or null, so a caller need not know state numbers that shift when
// steps are inserted.
const Step* named(std::string_view name) {
    const auto& steps = table();
    auto it = std::find_if(steps.begin(), steps.end(), [name](const Step& s) { return name == s.name; });
    return it == steps.end() ? nullptr : &*it;
}

// One past the last step: 47 + 1 = 48, the value tutorial() reaches when it has run that step.
int endState() { return table().back().state + 1; }

// Compares with >=, so a state beyond the end also counts as finished.
bool hasEnded(int state) { return state >= endState(); }

// Keeps a finished tutorial finished if the table grows. A saved 48 stays 48 with the present
// table, but would become 52 if the end moved to 52. Below 48 the number is kept, so renumbering
// steps changes where an unfinished save resumes.
int stateFromSave(int saved) {
    constexpr int kFirstEnd = 48;
    return saved >= kFirstEnd ? std::max(saved, endState()) : saved;
}

int startState() { return table().front().state; }

// The state in which the game waits for w, or -1 if no step does. DishesWashed gives 27 + 1 = 28.
// OkThenDishMade gives 31 + 2 = 33, since closing the window with OK uses up 32. Only the first
// match counts, so ask for waits that occur once: WindowClosed always gives 3.
int waitingState(Wait w) {
    for (const Step& s : table())
        if (s.then == w) return s.state + (w == Wait::OkThenDishMade ? 2 : 1);
    return -1;
}

// The end is tested first because the wait TutorialEnded leads to the end state itself, where
// nothing is waited for any more.
bool waitsFor(int state, Wait w) { return !hasEnded(state) && state == waitingState(w); }

// True in a working state held back by its earnings limit, here 19 and 39, since tutorial() stays
// there until enough is earned. It tests whether a limit is present, not its amount, so a limit of
// 0 would count too.
bool waitsForCoins(int state) {
    const Step* step = stepAt(state);
    return step && step->collectedAbove;
}

}  // namespace tutorial_steps
