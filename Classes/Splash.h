#pragma once
// The first scene: the splash picture, then a fade to the loading scene.
#include "GameScreen.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class Splash : public GameScreen {
public:
    static constexpr float kShowSeconds = 1.5f;
    static constexpr float kFadeSeconds = 0.5f;

    static engine::RefPtr<Splash> create() { return engine::makeRef<Splash>(); }
    bool init() override;
    const char* typeName() const override { return "Splash"; }
};
