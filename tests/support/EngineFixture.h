#pragma once
// A fresh engine per test: virtual clock, fixed seed, design view, one running scene.
#include <gtest/gtest.h>
#include <memory>
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "sdl/SdlBackend.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetInstance();
        director = engine::Director::getInstance();
        engine::installSdlBackend(*director);
        auto c = std::make_unique<engine::VirtualClock>(1767225600);
        clock = c.get();
        director->setClock(std::move(c));
        director->getRandom().seed(7);
        director->setDisplayView(new engine::View(engine::Size(640, 1136)));
        scene = engine::Scene::create();
        director->runWithScene(scene.get());
    }
    void TearDown() override { engine::Director::resetInstance(); }

    // One frame of exactly 1/60 s, as the headless runner steps.
    void frame() {
        clock->advance(1.0 / 60);
        director->mainLoop(static_cast<float>(clock->frameDelta()));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    engine::Director* director = nullptr;
    engine::VirtualClock* clock = nullptr;
    engine::RefPtr<engine::Scene> scene;
};
