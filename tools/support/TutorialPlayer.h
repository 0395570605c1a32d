#pragma once
// The tutorial played as a player would: tapping where its pointers and windows show and
// serving the customers its coin checkpoints wait for. The soak bot and the first-start test
// play it through the same moves; each brings its own finger and watches what it wants to.
#include <climits>
#include <functional>

#include "engine/Math.h"
#include "engine/Node.h"

class Game;

namespace support {

// The finger and the clock of whoever plays.
struct TutorialHand {
    std::function<void(engine::Vec2)> tap;
    std::function<void(double)> wait;
    std::function<void(int)> frames;
    // Collects from the customers who are seated.
    std::function<void()> serveCustomers;
    // The shop floor on stage; null when another screen runs.
    std::function<Game*()> game;
};

enum class Move {
    SkipScenario,    // a tap on a scenario that runs
    OpenFirstDish,   // the open button of the dish window, where the tutorial waits for it
    MakeDish,        // the make button of the dish window, where the tutorial waits for it
    CloseWindow,     // the OK or close button of any other window
    OpenDrawer,      // the drawer's handle, where pointer 85 shows
    TapRowButton,    // the row button inside the drawer, where pointer 251 shows
    WashDishes,      // the footer's dish button, where the tutorial waits for a wash
    ServeCustomers,  // a coin checkpoint
    Wait,            // nothing to do this frame
};

class TutorialPlayer {
public:
    explicit TutorialPlayer(TutorialHand hand) : hand_(std::move(hand)) {}

    // Told before each move: the pointer the move follows and the node it taps, null when none.
    std::function<void(Move, const engine::Node* pointer, const engine::Node* target)> beforeMove;
    // Told after each move, with the tutorial state it left.
    std::function<void(int state)> afterMove;

    // Plays until the tutorial has ended, the state reaches `stopAt` or the shop floor is left;
    // true when the tutorial has ended.
    bool play(int stopAt = INT_MAX);

private:
    void tell(Move move, const engine::Node* pointer, const engine::Node* target) {
        if (beforeMove) beforeMove(move, pointer, target);
    }
    void tapNode(const engine::Node* node);

    TutorialHand hand_;
};

}  // namespace support
