// The tutorial's table of steps: a chain the shop floor can walk from 0 to the end.
#include <gtest/gtest.h>

#include "DataManager.h"
#include "Game.h"
#include "TutorialStep.h"

using tutorial_steps::Wait;

TEST(TutorialSteps, EveryStepIsFollowedByWhatItSaysItWaitsFor) {
    const auto& steps = Game::tutorialSteps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().state, 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        EXPECT_EQ(Game::tutorialStep(step.state), &step);
        EXPECT_FALSE(step.work.empty()) << "state " << step.state;
        if (i + 1 < steps.size()) {
            EXPECT_LT(step.state, steps[i + 1].state);
        }
        // A step that waits for nothing hands over to the next state's own step at once;
        // any other leaves a state without work that something else moves on.
        const bool nextHasWork = Game::tutorialStep(step.state + 1) != nullptr;
        EXPECT_EQ(nextHasWork, step.then == Wait::Nothing) << "state " << step.state;
    }
    EXPECT_EQ(steps.back().then, Wait::TutorialEnded);
    EXPECT_EQ(steps.back().state + 1, DataManager::kTutorialEnd) << "its +1 ends the tutorial";
    EXPECT_EQ(Game::tutorialStep(DataManager::kTutorialEnd), nullptr);
    EXPECT_EQ(Game::tutorialStep(9), nullptr) << "the panel moves state 9 on";
}
