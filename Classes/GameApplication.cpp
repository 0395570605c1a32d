#include "GameApplication.h"

#include "AudioManager.h"
#include "DataManager.h"
#include "Kivmanager.h"
#include "SaveNotice.h"
#include "Splash.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"

GameApplication::~GameApplication() {
    // The relay outlives this object; it must not call back into it.
    Kivmanager::getInstance()->setBackgroundHandler(nullptr);
}

void GameApplication::initGLContextAttrs() {
    // Our renderer draws without a GL context; the attributes stay on record for hosts that
    // make one (kContextAttributes).
}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    if (!director->getDisplayView()) {
        // Hosts without a window of their own (the window runner installs its view first).
        director->setDisplayView(new engine::View(engine::Size(kDesignWidth, kDesignHeight)));
    }

    DataManager::getInstance()->load();
    DataManager::getInstance()->setSaveFailureHandler(&SaveNotice::showOnRunningScene);

    director->setAnimationInterval(1.0 / 60);
    director->getDisplayView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                      engine::ResolutionPolicy::ShowAll);

    director->getSpriteFrameCache().addSpriteFramesWithFile("base0.plist");

    auto& audio = director->getAudio();
    audio.preloadEffect("voice/male01_1.mp3");
    audio.preloadEffect("voice/male01_0.mp3");

    auto* relay = Kivmanager::getInstance();
    relay->initJni();
    // The relay's "end the app" code saves first, the way leaving the app does.
    relay->setBackgroundHandler([this] { applicationDidEnterBackground(); });

    director->runWithScene(Splash::scene().get());

    audio.setEffectsVolume(kEffectsVolume);
    audio.setBackgroundMusicVolume(kMusicVolume);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    auto* data = DataManager::getInstance();
    data->setGoodADTime();
    data->save();
    AudioManager::getInstance()->stopBGM();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    auto* data = DataManager::getInstance();
    if (data->getTutorialEndFlg()) {
        data->setForgroundFlg(true);
        // After a save that failed the file is older than the game in memory.
        if (!data->getSaveFailedFlg()) data->load();
    }
    AudioManager::getInstance()->restartBGM();
}
