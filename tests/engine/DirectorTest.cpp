/*
 * Checks when the director swaps scenes, how a view fits the design area into a window, and that
 * ending the director stops the frame count. A replacement is only noted when requested and takes
 * effect in the next frame. ExitProbe counts exits, which shows when the old scene really leaves.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include "engine/Layer.h"

using namespace engine;

namespace {
class ExitProbe : public Layer {
public:
    static RefPtr<ExitProbe> create(int* exits) {
        auto p = makeRef<ExitProbe>();
        // The counter belongs to the test, so it can be read even after the layer is gone.
        p->exits_ = exits;
        return p;
    }
    void onExit() override {
        ++*exits_;
        Layer::onExit();
    }

private:
    int* exits_ = nullptr;
};
}  // namespace

using Scenes = EngineFixture;

TEST_F(Scenes, ReplacementHappensInTheFrameLoopAndTheOldLayerExits) {
    int exits = 0;
    scene->addChild(ExitProbe::create(&exits).get());
    auto next = Scene::create();
    director->replaceScene(next.get());
    EXPECT_EQ(director->getRunningScene(), scene.get());  // not yet
    EXPECT_EQ(exits, 0);
    frame();
    EXPECT_EQ(director->getRunningScene(), next.get());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(scene->isRunning());
}

TEST_F(Scenes, FadeTransitionEntersTheNewSceneAtOnceAndLeavesTheOldAtTheEnd) {
    int exits = 0;
    scene->addChild(ExitProbe::create(&exits).get());
    auto next = Scene::create();
    director->replaceScene(TransitionFade::create(0.5f, next.get()).get());
    frame();  // the transition starts in this frame and runs 0.5 s from the next
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(exits, 0);
    // Makes 30 frames in all, but the first only started the fade, so its 30 frames of running
    // time end one frame later.
    frames(29);
    EXPECT_EQ(exits, 0);
    frame();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(director->getRunningScene(), next.get());
    frames(2);
    EXPECT_TRUE(next->isRunning());
}

TEST_F(Scenes, ShowAllKeepsTheDesignAreaVisibleInAnyWindow) {
    View view(Size(1280, 1600));
    view.setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
    EXPECT_EQ(view.getVisibleSize(), Size(640, 1136));
    // Width would allow a scale of 2 and height only about 1.41; the smaller one keeps the whole
    // design area in view.
    EXPECT_FLOAT_EQ(view.getScale(), 1600.f / 1136.f);
    // A click in the middle of the window is the middle of the design area.
    Vec2 mid = view.frameToDesign({640, 800});
    EXPECT_NEAR(mid.x, 320, 1e-3);
    EXPECT_NEAR(mid.y, 568, 1e-3);
}

TEST_F(Scenes, EndStopsTheLoop) {
    uint64_t before = director->getTotalFrames();
    director->end();
    frames(3);
    EXPECT_EQ(director->getTotalFrames(), before);
    EXPECT_TRUE(director->isEnded());
}
