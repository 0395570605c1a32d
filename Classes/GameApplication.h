#pragma once
// The game's application object: the host calls it once at launch and then on every trip
// to the background and back. It keeps no game state; the data manager does. It owns the
// router through which the screens it makes change to one another.
#include "Language.h"
#include "ScreenRouter.h"
#include "engine/Application.h"

class GameApplication : public engine::Application {
public:
    // Drawing-context attributes the game asks for: colour, depth and stencil bits.
    static constexpr engine::ContextAttributes kContextAttributes{8, 8, 8, 8, 24, 8};

    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1136;
    static constexpr float kEffectsVolume = 1.0f;
    static constexpr float kMusicVolume = 0.4f;

    // Gives every screen name the screen it makes (also for tests that start on one screen).
    static void wireScreens(ScreenRouter& router);

    explicit GameApplication(Language language = Language::Chinese);
    ~GameApplication() override;
    const ScreenRouter& router() const { return router_; }
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The save notice, as for a save that could not be written.
    void applicationCouldNotKeepFiles() override;
    engine::ContextAttributes initGLContextAttrs() override { return kContextAttributes; }

private:
    ScreenRouter router_;
    Language language_;
};
