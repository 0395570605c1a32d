#pragma once
// A shop floor on a fresh engine for the benchmarks: virtual clock at a weekday morning,
// fixed seed, the generated resources, a save in a directory of its own with the tutorial done,
// every dish at the given level and the last arrival long ago (so all seats fill at once), and
// an offscreen renderer for drawing it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "DataManager.h"
#include "Game.h"
#include "engine/Director.h"
#include "engine/Plist.h"
#include "engine/Scene.h"
#include "sdl/SdlRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"
#include "sdl/SdlBackend.h"

class ShopFloorBench {
public:
    explicit ShopFloorBench(int dishLevel) {
        DataManager::destroyInstance();
        engine::Director::resetInstance();
        auto* d = engine::Director::getInstance();
        engine::installSdlBackend(*d);
        auto clock = std::make_unique<engine::VirtualClock>(kMorning);
        clock->setUtcOffset(9 * 3600);
        clock_ = clock.get();
        d->setClock(std::move(clock));
        d->getRandom().seed(7);
        d->setLogSink([](const std::string&) {});
        d->setDisplayView(new engine::View(engine::Size(640, 1136)));
        d->getFileUtils().setSearchPaths({BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES});
        std::string pattern = (std::filesystem::temp_directory_path() / "beefbowl-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern + "/";
        d->getFileUtils().setWritablePath(dir_);

        engine::ValueMap save;
        save["_tutorialState"] = 48;
        save["_coinNum"] = std::string("50000");
        save["_lastSpawnTime"] = 0;
        save["_areaNums"] = engine::ValueVector(10, engine::Value(dishLevel));
        engine::FileUtils::writeFileAtomically(dir_ + "data.plist", engine::plist::toXml(engine::Value(save)));

        d->getSpriteFrameCache().addSpriteFramesWithFile("base0.plist");
        DataManager::getInstance()->load();
        d->runWithScene(GameScreen::createScene<Game>().get());
        for (int i = 0; i < 180; ++i) update();  // seated, swaying, labels drawn once

        std::string error;
        renderer = engine::SdlRenderer::createOffscreen(640, 1136, error);
        if (!renderer) std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
    }

    ~ShopFloorBench() {
        renderer.reset();
        // Leave the shop floor while this engine is still the one it saves through.
        engine::Director::getInstance()->replaceScene(engine::Scene::create().get());
        update();
        engine::Director::resetInstance();
        DataManager::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // One frame of 1/60 s on the virtual clock.
    void update() {
        clock_->advance(1.0 / 60);
        engine::Director::getInstance()->mainLoop(static_cast<float>(clock_->frameDelta()));
    }
    void draw() { draw(*renderer); }
    void draw(engine::SdlRenderer& target) {
        target.beginFrame();
        engine::Director::getInstance()->drawScene(target);
        target.endFrame();
    }

    std::unique_ptr<engine::SdlRenderer> renderer;

private:
    static constexpr int64_t kMorning = 1767574800;  // 10:00 local time, day sky
    engine::VirtualClock* clock_ = nullptr;
    std::string dir_;
};
