// Scenario files: the content check and the player itself, stepped to its end by touches.
#include "Claim.h"
#include "FuzzSupport.h"
#include "ScenarioChecker.h"
#include "engine/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::scratchDirectory() + "_fuzz.plist";
    fuzz::writeWhole(path, data, size);

    // The answer depends on the name's length alone, so inputs can reach both outcomes without
    // real files: "abcd" is accepted, "abc" is not.
    ScenarioChecker checker([](const std::string& name) { return name.size() % 3 != 0; });
    (void)checker.checkFile(path);

    auto* director = fuzz::freshEngine();
    director->getFileUtils().setSearchPaths({BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES});
    auto scene = engine::Scene::create();
    director->runWithScene(scene.get());
    auto player = Claim::create();
    if (!player) return 0;
    player->loadFile(path);
    scene->addChild(player.get(), Claim::kTag, Claim::kTag);
    bool ended = false;
    player->setCallBack([&ended] { ended = true; });
    player->start();
    // The bound stops a scenario that never ends: at most 64 touches, each after a 0.25 s frame,
    // or 16 seconds of play.
    for (int touch = 0; touch < 64 && !player->hasEnded(); ++touch) {
        director->mainLoop(0.25f);
        player->story();
    }
    director->mainLoop(2.0f);
    return 0;
}
