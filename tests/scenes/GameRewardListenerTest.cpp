// The shop floor's "ADOK" listener belongs to its own screen.
#include <gtest/gtest.h>
#include "GameTestFixture.h"

using GameRewardListenerTest = GameSceneTest;

TEST_F(GameRewardListenerTest, AShopFloorThatNeverTookTheStageIsNeverCalled) {
    writeSave(shopSave());
    launchScene([this] { return GameScreen::createScene<Game>(router()); });
    host->frames(1);
    {
        // Two shop floors asked for in one frame: the first never reaches the stage.
        auto skipped = GameScreen::createScene<Game>(router());
        director()->replaceScene(skipped.get());
    }
    director()->replaceScene(GameScreen::createScene<Game>(router()).get());
    host->frames(1);
    int before = data()->getCouponNum();
    director()->getEventDispatcher().dispatchCustomEvent("ADOK");
    EXPECT_EQ(data()->getCouponNum(), before + 1);
}

TEST_F(GameRewardListenerTest, ANewShopFloorHearsTheRewardAfterTheOldOneHasLeft) {
    writeSave(shopSave());
    launchScene([this] { return GameScreen::createScene<Game>(router()); });
    host->frames(1);
    director()->replaceScene(GameScreen::createScene<Game>(router()).get());
    host->frames(1);
    int before = data()->getCouponNum();
    director()->getEventDispatcher().dispatchCustomEvent("ADOK");
    EXPECT_EQ(data()->getCouponNum(), before + 1);
}
