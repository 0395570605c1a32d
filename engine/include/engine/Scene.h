#pragma once
#include "engine/Node.h"

namespace engine {

// The root of a screen's tree: as large as the window, placed by its lower-left corner.
class Scene : public Node {
public:
    static RefPtr<Scene> create() { return makeRef<Scene>(); }
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

// Fades the old scene out to a colour and the new one in. The new scene enters the stage
// when the transition starts; the old one leaves it when the transition ends.
class TransitionFade : public Scene {
public:
    static RefPtr<TransitionFade> create(float duration, Scene* scene, Color3B color = Color3B::black());
    using Scene::init;
    bool init(float duration, Scene* scene, Color3B color);
    const char* typeName() const override { return "TransitionFade"; }
    Scene* getInScene() const { return in_.get(); }
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    friend class Director;
    void start(Scene* outScene);
    void step(float dt);
    float duration_ = 0, elapsed_ = 0;
    Color3B color_;
    RefPtr<Scene> in_, out_;
    bool finished_ = false;
};

}  // namespace engine
