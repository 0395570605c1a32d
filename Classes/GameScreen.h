#pragma once
// The base of the game's screens: each is one layer in a scene of its own, knows where the
// visible area lies, may listen for the back key and may carry the footer.
#include <functional>

#include "ScreenGeometry.h"
#include "UI.h"
#include "engine/Event.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class GameScreen : public engine::Layer, protected ScreenGeometry {
public:
    static constexpr int kTagFooter = 247;

    // A new scene holding a new layer of type T; null when either cannot be made.
    template <class T>
    static engine::RefPtr<engine::Scene> createScene() {
        auto scene = engine::Scene::create();
        auto layer = T::create();
        if (!scene || !layer) return nullptr;
        scene->addChild(layer.get());
        return scene;
    }

protected:
    // From now on released keys reach onKeyReleased, while this layer is on stage.
    void listenForKeys();
    // By default the back key calls onBackKey and other keys do nothing.
    virtual void onKeyReleased(engine::KeyCode key);
    virtual void onBackKey() {}

    // The footer of the given kind at kTagFooter; null when it cannot be made.
    UI* addFooter(UI::CurrentScene kind, std::function<void()> onCouponUsed = {}) {
        return UI::addTo(this, kind, std::move(onCouponUsed));
    }
};
