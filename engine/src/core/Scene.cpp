/*
 * Sizes scenes to the window and fades from one to another through a colour. The transition is a
 * scene too: start() gives it the outgoing scene, onEnter() blocks touches and enters the incoming
 * one, and step() counts time until it retires the old scene and hands the new one to the
 * Director. Meanwhile visit() draws one of the two with the colour on top.
 */
#include "engine/Scene.h"

#include <algorithm>
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

RefPtr<TransitionFade> TransitionFade::create(float duration, Scene* scene, Color3B color) {
    return makeRef<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, Color3B color) {
    if (!scene || !Scene::init()) return false;
    duration_ = std::max(0.f, duration);
    in_ = scene;
    color_ = color;
    return true;
}

void TransitionFade::start(Scene* outScene) { out_ = outScene; }

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher().setTouchEnabled(false);
    in_->onEnter();
}

void TransitionFade::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher().setTouchEnabled(true);
}

void TransitionFade::step(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ + 1e-6 < duration_) return;
    // Set before the scenes' callbacks run, so a further step() cannot retire the old scene twice.
    finished_ = true;
    if (out_ && out_->isRunning()) out_->onExit();
    if (out_) out_->cleanup();
    out_ = nullptr;
    // The in-scene is already on stage; the director swaps it in without a second enter.
    Director::getInstance()->replaceScene(in_.get());
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    float half = duration_ / 2;
    bool firstHalf = elapsed_ < half;
    Scene* shown = firstHalf ? out_.get() : in_.get();
    if (shown) shown->visit(renderer, parentToWorld);
    // The cover grows to 1 at the midpoint and shrinks again: with a duration of 1, both 0.25 and
    // 0.75 give 0.5. A zero duration gives no cover and avoids the division.
    float k = half > 0 ? (firstHalf ? elapsed_ / half : 1 - (elapsed_ - half) / half) : 0;
    k = std::clamp(k, 0.f, 1.f);
    renderer.drawSolidRect(parentToWorld, getContentSize(), Color4B(color_, static_cast<uint8_t>(k * 255)));
}

}  // namespace engine
