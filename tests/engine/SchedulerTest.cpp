/*
 * Checks timers, per-frame updates and work queued from another thread by stepping the engine a
 * known number of frames, 60 to the second.
 */
#include <gtest/gtest.h>
#include <thread>
#include "EngineFixture.h"

using namespace engine;

using Timers = EngineFixture;

namespace {
class Counter : public Node {
public:
    static RefPtr<Counter> create() { return makeRef<Counter>(); }
    void update(float) override { ++updates; }
    int updates = 0;
};
}  // namespace

TEST_F(Timers, OnceAfterADelayFiresOnTheExactFrame) {
    auto node = Node::create();
    scene->addChild(node.get());
    uint64_t firedAt = 0;
    // Delay 1.5 s is 90 frames. A second firing within the 200 frames would overwrite firedAt and
    // fail the check too.
    node->scheduleOnce([&](float) { firedAt = director->getTotalFrames(); }, 1.5f, "load");
    uint64_t start = director->getTotalFrames();
    frames(200);
    EXPECT_EQ(firedAt, start + 90);
    EXPECT_FALSE(node->isScheduled("load"));
}

TEST_F(Timers, RepeatingTimerAndPerFrameUpdateStopWithTheNode) {
    auto node = Counter::create();
    scene->addChild(node.get());
    node->scheduleUpdate();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 1.0f, "tick");
    frames(600);
    EXPECT_EQ(node->updates, 600);
    EXPECT_EQ(ticks, 10);
    // The local reference keeps the node alive, so its counter can still be read after it leaves
    // the scene.
    node->removeFromParent();
    frames(120);
    EXPECT_EQ(node->updates, 600);
    EXPECT_EQ(ticks, 10);
}

TEST_F(Timers, ACallbackMayUnscheduleItselfAndOthers) {
    auto node = Node::create();
    scene->addChild(node.get());
    int a = 0, b = 0;
    // Interval 0 fires every frame. The first callback removes both timers before the second has
    // had its turn, so b stays 0.
    node->schedule([&](float) { ++a; node->unscheduleAllCallbacks(); }, 0, "a");
    node->schedule([&](float) { ++b; }, 0, "b");
    frames(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(Timers, WorkQueuedFromAnotherThreadRunsInTheNextFrame) {
    int runs = 0;
    std::thread t([&] { director->getScheduler().performFunctionInMainThread([&] { ++runs; }); });
    // Joining first makes sure the work is already queued when runs is found to be 0.
    t.join();
    EXPECT_EQ(runs, 0);
    frame();
    EXPECT_EQ(runs, 1);
}
