#pragma once
// One step of the guided first start, as data: for a state that has work, what the shop floor
// shows and does (in this order), and what moves the state on afterwards. The table of steps
// (tutorial_steps::table) is run by Game::tutorial: the step of the current state once, then +1;
// the states between the steps wait for something else to add 1. The rest of the game asks the
// table what a state means (waitsFor, hasEnded) instead of knowing its number.
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "Texts.h"

namespace tutorial_steps {

// A point of the shop floor: x from the visible centre, y from the edge named.
struct Spot {
    enum class From { Top, Bottom, Fixed, GoalFrame };
    From from;
    float dx;
    float dy;
};

// Where a pointer goes: the shop floor, or the list inside the menu-development panel.
enum class On { Floor, PanelList };

// The footer's buttons (by tag) greyed out and disabled, or white and enabled.
struct SetFooter {
    std::vector<int> tags;
    bool enabled;
};
// A scenario player whose end adds 1; its story is marked seen.
struct PlayScenario {
    const char* file;
};
// A black message window with a close button that adds 1.
struct ShowMessage {
    const Text* text;
    float size;
};
// A picture window with an OK button that adds 1.
struct ShowWindow {
    const char* image;
};
// Adds 1 after this long.
struct Delay {
    float seconds;
};
struct AddPointer {
    On on;
    int tag;
    Spot at;
    float rotation;
};
struct RemovePointer {
    On on;
    int tag;
};
// Nodes of the shop floor above the window (z-order 254) or back at their own z-order (the tag).
struct Lift {
    std::vector<int> tags;
    bool up;
};
struct ClosePanel {};
// The shutter goes up and the dark veil fades; the end of the fade adds 1.
struct RaiseShutter {};
// The money on hand becomes the baseline of the next coin checkpoint.
struct TakeCoinBaseline {};
struct FillShop {};
struct SpawnCustomer {};
struct AddCoins {
    int amount;
};

using Action = std::variant<SetFooter, PlayScenario, ShowMessage, ShowWindow, Delay, AddPointer, RemovePointer, Lift,
                            ClosePanel, RaiseShutter, TakeCoinBaseline, FillShop, SpawnCustomer, AddCoins>;

// What adds 1 to the state after the step's own +1.
enum class Wait {
    ScenarioEnd,
    WindowClosed,
    DelayOver,
    VeilFaded,
    FirstDishOpened,  // in the panel
    DishesWashed,     // a whole cycle, in the footer
    OkThenDishMade,   // the window's OK, then one portion made in the panel
    Nothing,          // the next state has work of its own
    TutorialEnded,    // the step's +1 ends the tutorial: the first save, then the girl icon
};

struct Step {
    // The number is what the tutorial state holds in the save: never renumber a step.
    int state;
    const char* name;
    std::vector<Action> work;
    Wait then;
    // A coin checkpoint: the step waits until more than this has been collected since the
    // baseline.
    std::optional<int> collectedAbove = std::nullopt;
};

// The steps in order of their states (GameTutorialSteps.cpp).
const std::vector<Step>& table();
// The step of a state; null for a state that waits.
const Step* stepAt(int state);
// The step of that name; null when none has it.
const Step* named(std::string_view name);
// The state the last step's +1 reaches: from there on the tutorial has ended.
int endState();
bool hasEnded(int state);
// The state a save's number stands for. Saves are written once the tutorial has ended, at 48 or
// more (its first end): such a save stays ended when steps are added at the end of the table.
int stateFromSave(int saved);
// The first state: the one a start before the end begins at.
int startState();
// The state in which the tutorial waits for `w` (for OkThenDishMade: for the dish, after the
// OK); -1 when no step waits for it.
int waitingState(Wait w);
bool waitsFor(int state, Wait w);
// A coin checkpoint: the state's step runs only once enough has been collected.
bool waitsForCoins(int state);

}  // namespace tutorial_steps
