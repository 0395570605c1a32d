#pragma once
// The base of the game's screens: each is one layer in a scene of its own, knows where the
// visible area lies, may listen for the back key and may carry the footer. It changes screens
// through the router that made it; one made without a router (a test or a tool building a
// single screen) stays where it is and logs a line when asked to change.
#include <functional>
#include <string>

#include "GameFont.h"
#include "ScreenGeometry.h"
#include "ScreenRouter.h"
#include "UI.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class GameScreen : public engine::Layer, protected ScreenGeometry {
public:
    static constexpr int kTagFooter = UI::kTagFooter;
    static constexpr const char* kFont = kGameFont;  // every label's

    // A new scene holding a new layer of type T that changes screens through router; null
    // when either cannot be made.
    template <class T>
    static engine::RefPtr<engine::Scene> createScene(const ScreenRouter& router) {
        return createSceneWith<T>(&router);
    }
    // The screen keeps the router's address: a temporary one would leave it dangling.
    template <class T>
    static engine::RefPtr<engine::Scene> createScene(const ScreenRouter&&) = delete;
    // The same without a router: the screen works but stays put when asked to change.
    template <class T>
    static engine::RefPtr<engine::Scene> createScene() {
        return createSceneWith<T>(nullptr);
    }

    void setRouter(const ScreenRouter* router) { router_ = router; }

protected:
    // Replaces the running scene with the named screen, through this screen's router.
    void go(ScreenName name) const { ScreenRouter::go(router_, name); }
    // The named screen, newly made by this screen's router; null without one.
    engine::RefPtr<engine::Scene> makeScreen(ScreenName name) const { return ScreenRouter::make(router_, name); }

    // A label in the game's font, white unless coloured afterwards.
    static engine::RefPtr<engine::Label> makeLabel(const std::string& text, float size, float lineWidth = 0) {
        return engine::Label::createWithTTF(text, kFont, size, lineWidth);
    }

    // From now on released keys reach onKeyReleased, while this layer is on stage.
    void listenForKeys();
    // By default the back key calls onBackKey and other keys do nothing.
    virtual void onKeyReleased(engine::KeyCode key);
    virtual void onBackKey() {}

    // The footer of the given kind at kTagFooter; null when it cannot be made.
    UI* addFooter(UI::CurrentScene kind, std::function<void()> onCouponUsed = {}) {
        return UI::addTo(this, kind, [this](ScreenName name) { go(name); }, std::move(onCouponUsed));
    }

private:
    template <class T>
    static engine::RefPtr<engine::Scene> createSceneWith(const ScreenRouter* router) {
        auto scene = engine::Scene::create();
        auto layer = T::create();
        if (!scene || !layer) return nullptr;
        layer->setRouter(router);
        scene->addChild(layer.get());
        return scene;
    }

    const ScreenRouter* router_ = nullptr;
};
