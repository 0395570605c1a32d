/*
 * Runs actions on nodes one frame at a time and checks position, visibility and lifetime after a
 * counted number of frames. A frame is 1/60 s, so an action of 0.5 s completes on the 30th frame
 * after it starts. The tests cover single actions, the ways of combining them (in sequence, side
 * by side, repeated) and nodes that leave the scene while an action runs. Actions advance only
 * while their node is on a running scene, so the node is added before frames are counted.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

using namespace engine;

using Actions = EngineFixture;

TEST_F(Actions, SequenceEndsOnTheRightFrameAndRemovesItsNodeSafely) {
    auto layer = Layer::create();
    scene->addChild(layer.get());
    auto node = Node::create();
    layer->addChild(node.get(), 0, 78);
    // Zero stands for "not called yet", which the check on frame 44 relies on.
    uint64_t calledOnFrame = 0;
    // The move takes 30 frames and the delay 15. The call and the removal take no time, so both
    // fall into frame 45.
    node->runAction(Sequence::create(MoveBy::create(0.5f, {0, 50}), DelayTime::create(0.25f),
                                     CallFunc::create([&] { calledOnFrame = director->getTotalFrames(); }),
                                     RemoveSelf::create())
                        .get());
    uint64_t start = director->getTotalFrames();
    frames(29);
    EXPECT_LT(node->getPositionY(), 50);
    frame();  // frame 30: the move is complete
    EXPECT_FLOAT_EQ(node->getPositionY(), 50);
    frames(14);
    EXPECT_EQ(calledOnFrame, 0u);
    EXPECT_NE(layer->getChildByTag(78), nullptr);
    frame();  // frame 45: delay over, the call and the removal in the same frame
    EXPECT_EQ(calledOnFrame, start + 45);
    EXPECT_EQ(layer->getChildByTag(78), nullptr);
    // The test's own reference keeps the node alive after its removal, so it can still be asked.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(3);  // nothing left to step
}

TEST_F(Actions, NodeRemovedByItsOwnCallbackIsFreedAfterTheStep) {
    auto layer = Layer::create();
    scene->addChild(layer.get());
    {
        // The reference ends with this block, leaving the layer to keep the node alive, so the
        // removal in the callback really can free it.
        auto node = Node::create();
        layer->addChild(node.get(), 0, 5);
        Node* raw = node.get();
        // The callback captures a plain pointer, because a counted reference would let the node's
        // own action keep it alive. The move after the call is there to be cut off.
        node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([raw] { raw->removeFromParent(); }),
                                         MoveBy::create(1, {10, 0}))
                            .get());
    }
    frames(10);  // removes itself mid-sequence; under the sanitizer any use after free shows
    EXPECT_EQ(layer->getChildByTag(5), nullptr);
    frames(5);
}

TEST_F(Actions, LeftoverTimeFlowsIntoTheNextActionOfASequence) {
    auto node = Node::create();
    scene->addChild(node.get());
    // 0.05 s is three frames at 60 Hz; two moves of 0.025 s share the frame boundary.
    node->runAction(Sequence::create(MoveBy::create(0.025f, {10, 0}), MoveBy::create(0.025f, {10, 0})).get());
    frame();
    frame();  // 0.0333 s: first done, second a third of the way
    // Two frames are 0.0333 s, which leaves 0.0083 s for the second move: a third of 0.025 s, so x
    // is about 13.33. If leftover time were dropped, x would still be 10.
    EXPECT_NEAR(node->getPositionX(), 10 + 10 * (2.0 / 60 - 0.025) / 0.025, 1e-3);
    frame();
    EXPECT_NEAR(node->getPositionX(), 20, 1e-4);
}

TEST_F(Actions, RepeatForeverKeepsSwayingAndStopsWithTheNode) {
    auto node = Node::create();
    scene->addChild(node.get());
    node->setPosition(100, 100);
    // Points are relative to where the action starts, so the end (10, 0) means x = 110 here.
    BezierConfig sway{{0, 0}, {5, -10}, {10, 0}};
    auto there = BezierBy::create(1, sway);
    // There and back takes 2 s, or 120 frames, and each round must end where it began or the node
    // would drift.
    node->runAction(RepeatForever::create(Sequence::create(there, there->reverse()).get()).get());
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
    // Five more round trips. The wider tolerance leaves room for rounding errors that add up.
    frames(600);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, BezierReachesItsEndAndReverseRetracesTheCurve) {
    auto node = Node::create();
    scene->addChild(node.get());
    BezierConfig c{{0, 0}, {5, -10}, {10, 0}};
    auto forward = BezierBy::create(1, c);
    node->runAction(forward.get());
    frames(30);
    Vec2 mid = node->getPosition();
    // Halfway, t = 0.5, this gives 1.875 + 1.25 = 3.125. The first control point is zero and adds
    // nothing.
    EXPECT_NEAR(mid.x, 5 * 0.5 * 0.5 * 3 * 0.5 + 10 * 0.125, 1e-3);  // 3t²(1-t)·5 + t³·10
    // The second control point pulls the path down: 3 · 0.25 · 0.5 · -10 = -3.75.
    EXPECT_LT(mid.y, 0);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    node->runAction(forward->reverse().get());
    frames(30);
    // Halfway is the same point of the curve in both directions, so the way back must cross the
    // position noted on the way out.
    EXPECT_NEAR(node->getPositionX(), mid.x, 1e-3);  // the same curve, backwards
    EXPECT_NEAR(node->getPositionY(), mid.y, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
}

// Each move adds its own step to the current position. If each set the position from its own start
// instead, one would undo the other's axis.
TEST_F(Actions, RelativeMovesStackOnOneNode) {
    auto node = Node::create();
    scene->addChild(node.get());
    node->runAction(MoveBy::create(1, {0, 10}).get());
    node->runAction(MoveBy::create(0.5f, {300, 0}).get());
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 300, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
}

TEST_F(Actions, SpawnLastsAsLongAsItsLongestAction) {
    auto node = Node::create();
    scene->addChild(node.get());
    bool after = false;
    node->runAction(Sequence::create(Spawn::create(MoveTo::create(1, {50, 0}), ScaleTo::create(0.5f, 0.5f)),
                                     CallFunc::create([&] { after = true; }))
                        .get());
    // Frame 30 ends the 0.5 s scaling but is only half of the 1 s move, so the sequence has to
    // wait.
    frames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 0.5f);
    EXPECT_FALSE(after);
    frames(30);
    EXPECT_TRUE(after);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

// Two blinks in 1 s make slices of 0.5 s, each hidden for its first 0.25 s and shown for the rest.
// The checks fall at 0.1, 0.35, 0.52 and 1 s.
TEST_F(Actions, BlinkHidesThenShowsEachSliceAndRestoresVisibility) {
    auto node = Node::create();
    scene->addChild(node.get());
    node->runAction(Blink::create(1, 2).get());
    frames(6);
    EXPECT_FALSE(node->isVisible());
    frames(15);  // 0.35 s: second half of the first blink
    EXPECT_TRUE(node->isVisible());
    frames(10);  // just past 0.5 s: the second blink begins hidden
    EXPECT_FALSE(node->isVisible());
    frames(29);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatRunsItsActionNTimesAndFadesTintsRotate) {
    auto node = Node::create();
    scene->addChild(node.get());
    // Three turns of 90 degrees in 0.5 s each add up to 270 degrees after 90 frames.
    node->runAction(Repeat::create(RotateBy::create(0.5f, 90).get(), 3).get());
    node->runAction(FadeOut::create(1).get());
    // With a duration of 0 the tint is complete at its first step, so one frame is enough to see
    // red.
    node->runAction(TintTo::create(0, 255, 0, 0).get());
    frames(1);
    EXPECT_EQ(node->getColor(), Color3B::red());
    frames(119);
    EXPECT_NEAR(node->getRotation(), 270, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ActionsWaitWhileTheNodeIsOffStage) {
    auto node = Node::create();
    // The action waits without losing time: the 30 frames off stage do not count, and the 30 after
    // the node is added cover half of the 60 units.
    node->runAction(MoveBy::create(1, {60, 0}).get());
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene->addChild(node.get());
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}
