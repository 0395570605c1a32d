// Particle property lists: read, then run for a while.
#include "FuzzSupport.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::scratchDirectory();
    // One engine serves all inputs in the process, so each run has to leave it without its own
    // scene.
    static engine::Director* director = [&] {
        auto* d = fuzz::freshEngine();
        d->getFileUtils().setSearchPaths({dir, BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES});
        return d;
    }();
    fuzz::writeWhole(dir + "particle.plist", data, size);
    auto scene = engine::Scene::create();
    director->runWithScene(scene.get());
    if (auto particles = engine::ParticleSystem::create("particle.plist")) {
        scene->addChild(particles.get());
        // Twenty frames of 0.1 s run the system for two seconds of engine time.
        for (int frame = 0; frame < 20; ++frame) director->mainLoop(0.1f);
    }
    // An empty scene takes over, and a zero-length frame runs the loop once more without advancing
    // time.
    director->replaceScene(engine::Scene::create().get());
    director->mainLoop(0.0f);
    return 0;
}
