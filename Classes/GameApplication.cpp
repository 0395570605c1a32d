#include "GameApplication.h"

#include "AudioManager.h"
#include "DataManager.h"
#include "Detail.h"
#include "Game.h"
#include "Girl.h"
#include "GirlBook.h"
#include "History.h"
#include "Kivmanager.h"
#include "Loading.h"
#include "Opening.h"
#include "SaveNotice.h"
#include "ScreenRouter.h"
#include "Splash.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"

GameApplication::GameApplication(Language language) : language_(language) {
    wireScreens(router_);
    // Known from the start, so that a recording begun before the launch names it.
    engine::Director::getInstance()->setLanguage(languageTag(language));
}

GameApplication::~GameApplication() {
    // The relay outlives this object; it must not call back into it.
    Kivmanager::getInstance()->setBackgroundHandler(nullptr);
}

namespace {
template <class T>
engine::RefPtr<engine::Scene> routedScreen(const ScreenRouter& router) {
    return GameScreen::createScene<T>(router);
}
}  // namespace

void GameApplication::wireScreens(ScreenRouter& router) {
    router.add(ScreenName::Loading, &routedScreen<Loading>);
    router.add(ScreenName::Opening, &routedScreen<Opening>);
    router.add(ScreenName::Game, &routedScreen<Game>);
    router.add(ScreenName::Girl, &routedScreen<Girl>);
    router.add(ScreenName::GirlBook, &routedScreen<GirlBook>);
    router.add(ScreenName::History, &routedScreen<History>);
    router.add(ScreenName::Detail, &routedScreen<Detail>);
}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    if (!director->getDisplayView()) {
        // Hosts without a window of their own (the window runner installs its view first).
        director->setDisplayView(new engine::View(engine::Size(kDesignWidth, kDesignHeight)));
    }

    // Before anything is read: the master data and every picture come from the language's folders.
    useLanguage(language_);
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

    director->runWithScene(GameScreen::createScene<Splash>(router_).get());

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

void GameApplication::applicationCouldNotKeepFiles() { SaveNotice::showOnRunningScene(); }
