// The tutorial's table of steps: a chain the shop floor can walk from the start to the end,
// whose states keep the numbers the saves hold.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DataManager.h"
#include "TutorialStep.h"

using tutorial_steps::Wait;

TEST(TutorialSteps, EveryStepIsFollowedByWhatItSaysItWaitsFor) {
    const auto& steps = tutorial_steps::table();
    ASSERT_FALSE(steps.empty());
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        EXPECT_EQ(tutorial_steps::stepAt(step.state), &step);
        EXPECT_EQ(tutorial_steps::named(step.name), &step) << "two steps are named " << step.name;
        EXPECT_FALSE(step.work.empty()) << "state " << step.state;
        if (i + 1 < steps.size()) {
            EXPECT_LT(step.state, steps[i + 1].state);
        }
        // A step that waits for nothing hands over to the next state's own step at once;
        // any other leaves a state without work that something else moves on.
        const bool nextHasWork = tutorial_steps::stepAt(step.state + 1) != nullptr;
        EXPECT_EQ(nextHasWork, step.then == Wait::Nothing) << "state " << step.state;
    }
    EXPECT_EQ(steps.back().then, Wait::TutorialEnded);
    EXPECT_EQ(tutorial_steps::stepAt(tutorial_steps::endState()), nullptr);
    EXPECT_FALSE(tutorial_steps::hasEnded(tutorial_steps::endState() - 1));
    EXPECT_TRUE(tutorial_steps::hasEnded(tutorial_steps::endState()));
}

// The save stores the state: every stage keeps its number, and a finished tutorial is 48 or
// more, as every save written so far holds it.
TEST(TutorialSteps, EveryStageKeepsTheNumberTheSavesHold) {
    const std::vector<std::pair<const char*, int>> numbers = {
        {"introduction", 0},          {"gift of the funds", 2},       {"pause before the drawer", 4},
        {"drawer window", 6},         {"first-dish pointers", 8},     {"first-dish pointers away", 10},
        {"pause after the first dish", 11}, {"first-dish window", 13}, {"shutter up", 15},
        {"full shop", 17},            {"money on hand", 19},          {"customer count", 21},
        {"pause after the header", 23}, {"dish-washing window", 25},  {"dish-washing pointer", 27},
        {"pause after washing", 29},  {"make-a-dish pointers", 31},   {"make-a-dish pointers away", 34},
        {"pause after making", 35},   {"one more customer", 37},      {"unit price", 39},
        {"goal board", 41},           {"closing scenario", 43},       {"closing gift", 45},
        {"footer back", 47},
    };
    for (const auto& [name, state] : numbers) {
        const auto* step = tutorial_steps::named(name);
        ASSERT_NE(step, nullptr) << name;
        EXPECT_EQ(step->state, state) << name;
    }
    EXPECT_EQ(tutorial_steps::startState(), 0);
    EXPECT_TRUE(tutorial_steps::hasEnded(tutorial_steps::stateFromSave(48)));
    EXPECT_GE(tutorial_steps::endState(), 48);
    for (int state = 0; state < 48; ++state) EXPECT_EQ(tutorial_steps::stateFromSave(state), state);

    // What the drawer and the footer wait for, in the states they move on.
    const std::vector<std::pair<Wait, int>> waits = {
        {Wait::FirstDishOpened, 9}, {Wait::DishesWashed, 28}, {Wait::OkThenDishMade, 33}};
    for (const auto& [wait, state] : waits) {
        EXPECT_EQ(tutorial_steps::waitingState(wait), state);
        EXPECT_TRUE(tutorial_steps::waitsFor(state, wait));
        EXPECT_FALSE(tutorial_steps::waitsFor(state - 1, wait));
        EXPECT_FALSE(tutorial_steps::waitsFor(state + 1, wait));
    }
    EXPECT_EQ(tutorial_steps::stepAt(9), nullptr) << "the panel moves state 9 on";
    for (int state = 0; state < 60; ++state)
        EXPECT_EQ(tutorial_steps::waitsForCoins(state), state == 19 || state == 39) << "state " << state;
}
