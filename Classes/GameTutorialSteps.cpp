// The tutorial's table of steps, in order of their states (run by GameTutorial.cpp).
#include "Area.h"
#include "Game.h"
#include "Texts.h"
#include "TutorialStep.h"
#include "UI.h"

using namespace tutorial_steps;

namespace {

using From = Spot::From;
const std::vector<int> kFooterButtons = {UI::kTagDish, UI::kTagHistory, UI::kTagSetting, UI::kTagItem, UI::kTagDetail};
const std::vector<int> kGoalBoard = {Game::kTagCounterRight, Game::kTagGoalFrame, Game::kTagGoalProgress,
                                     Game::kTagGoalTitle, Game::kTagGoalLabel};
constexpr int kFloorPointer = Game::kTagPointer;
constexpr int kTopPointer = Game::kTagPointerTop;
constexpr int kListPointer = Area::kTagTutorialPointer;
// The panel's first dish, where it is opened and where it is made.
constexpr Spot kPanelHandle = {From::Top, -238, -500};

}  // namespace

const std::vector<Step>& Game::tutorialSteps() {
    static const std::vector<Step> kSteps = {
        {0, {SetFooter{kFooterButtons, false}, PlayScenario{"claimplist/_menu_tutorial00.plist"}}, Wait::ScenarioEnd},
        {2, {ShowMessage{&texts::kTutorialFunds, 36}}, Wait::WindowClosed},
        {4, {Delay{0.5f}}, Wait::DelayOver},
        {6, {ShowWindow{"tutorial/tutorial_w_00.png"}}, Wait::WindowClosed},
        {8,
         {AddPointer{On::Floor, kFloorPointer, kPanelHandle, 0},
          AddPointer{On::PanelList, kListPointer, {From::Fixed, -170, 1375}, -90}},
         Wait::FirstDishOpened},
        {10, {RemovePointer{On::Floor, kFloorPointer}, RemovePointer{On::PanelList, kListPointer}}, Wait::Nothing},
        {11, {Delay{2}}, Wait::DelayOver},
        {13, {ShowWindow{"tutorial/tutorial_w_01.png"}}, Wait::WindowClosed},
        {15, {ClosePanel{}, RaiseShutter{}}, Wait::VeilFaded},
        {17, {ShowWindow{"tutorial/tutorial_w_02.png"}, TakeCoinBaseline{}, FillShop{}}, Wait::WindowClosed},
        {19,
         {ShowWindow{"tutorial/tutorial_w_03.png"}, AddPointer{On::Floor, kTopPointer, {From::Top, 238, -110}, 180},
          Lift{{Game::kTagMoney}, true}},
         Wait::WindowClosed, 500},
        {21,
         {Lift{{Game::kTagMoney}, false}, RemovePointer{On::Floor, kTopPointer},
          AddPointer{On::Floor, kTopPointer, {From::Top, 238, -150}, 180}, ShowWindow{"tutorial/tutorial_w_04.png"},
          Lift{{Game::kTagCustomerCount}, true}},
         Wait::WindowClosed},
        {23, {Lift{{Game::kTagCustomerCount}, false}, RemovePointer{On::Floor, kTopPointer}, Delay{0.5f}}, Wait::DelayOver},
        {25, {ShowWindow{"tutorial/tutorial_w_05.png"}}, Wait::WindowClosed},
        {27, {AddPointer{On::Floor, kTopPointer, {From::Bottom, 0, 270}, 0}, SetFooter{{UI::kTagDish}, true}},
         Wait::DishesWashed},
        {29, {Delay{1}}, Wait::DelayOver},
        {31,
         {SetFooter{{UI::kTagDish}, false}, RemovePointer{On::Floor, kTopPointer}, ShowWindow{"tutorial/tutorial_w_06.png"},
          AddPointer{On::Floor, kFloorPointer, kPanelHandle, 0},
          AddPointer{On::PanelList, kListPointer, {From::Fixed, 170, 1400}, -90}},
         Wait::OkThenDishMade},
        {34, {RemovePointer{On::Floor, kFloorPointer}, ClosePanel{}, RemovePointer{On::PanelList, kListPointer}},
         Wait::Nothing},
        {35, {Delay{1}}, Wait::DelayOver},
        {37, {ShowWindow{"tutorial/tutorial_w_07.png"}, TakeCoinBaseline{}, SpawnCustomer{}}, Wait::WindowClosed},
        {39,
         {AddPointer{On::Floor, kTopPointer, {From::Top, -128, -70}, -90}, Lift{{Game::kTagUnitPrice}, true},
          ShowWindow{"tutorial/tutorial_w_08.png"}},
         Wait::WindowClosed, 100},
        // The last pointer stands above the goal board, pointing down at it.
        {41,
         {Lift{{Game::kTagUnitPrice}, false}, Lift{kGoalBoard, true}, RemovePointer{On::Floor, kTopPointer},
          AddPointer{On::Floor, kTopPointer, {From::GoalFrame, 78, 55}, 0}, ShowWindow{"tutorial/tutorial_w_09.png"}},
         Wait::WindowClosed},
        {43, {Lift{kGoalBoard, false}, RemovePointer{On::Floor, kTopPointer}, PlayScenario{"claimplist/_menu_tutorial01.plist"}},
         Wait::ScenarioEnd},
        {45,
         {ShowMessage{&texts::kTutorialDone, 28},
          AddCoins{50000}},
         Wait::WindowClosed},
        {47, {SetFooter{kFooterButtons, true}}, Wait::TutorialEnded},
    };
    return kSteps;
}
