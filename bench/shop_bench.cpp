// The shop floor full of customers: one frame update (actions, the frame loop, timers) and
// one offscreen draw of the whole screen, with twenty customers swaying on their seats.
#include <benchmark/benchmark.h>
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
#include "engine/SdlRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"

namespace {

constexpr int64_t kMorning = 1767574800;  // 10:00 local time, day sky
constexpr double kFrame = 1.0 / 60;

class FullShop {
public:
    FullShop() {
        DataManager::destroyInstance();
        engine::Director::resetInstance();
        auto* d = engine::Director::getInstance();
        auto clock = std::make_unique<engine::VirtualClock>(kMorning);
        clock->setUtcOffset(9 * 3600);
        clock_ = clock.get();
        d->setClock(std::move(clock));
        d->getRandom().seed(7);
        d->setLogSink([](const std::string&) {});
        d->setOpenGLView(new engine::View(engine::Size(640, 1136)));
        d->getFileUtils().setSearchPaths({BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES});
        std::string pattern = (std::filesystem::temp_directory_path() / "beefbowl-shop-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern + "/";
        d->getFileUtils().setWritablePath(dir_);

        // A shop with the large interior, long unvisited: all twenty seats fill at once.
        engine::ValueMap save;
        save["_tutorialState"] = 48;
        save["_coinNum"] = std::string("50000");
        save["_lastSpawnTime"] = 0;
        engine::ValueVector areas(10, engine::Value(1));
        save["_areaNums"] = areas;
        engine::FileUtils::writeFileAtomically(dir_ + "data.plist", engine::plist::toXml(engine::Value(save)));

        d->getSpriteFrameCache().addSpriteFramesWithFile("base0.plist");
        DataManager::getInstance()->load();
        d->runWithScene(Game::createScene().get());
        for (int i = 0; i < 180; ++i) step();  // seated, swaying, labels drawn once
        customers = DataManager::getInstance()->getCurrentCustomerNum();

        std::string error;
        renderer = engine::SdlRenderer::createOffscreen(640, 1136, error);
        if (!renderer) std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
    }
    ~FullShop() {
        renderer.reset();
        // Leave the shop floor while this engine is still the one it saves through.
        engine::Director::getInstance()->replaceScene(engine::Scene::create().get());
        step();
        engine::Director::resetInstance();
        DataManager::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void step() {
        clock_->advance(kFrame);
        engine::Director::getInstance()->mainLoop(static_cast<float>(clock_->frameDelta()));
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
    int customers = 0;

private:
    engine::VirtualClock* clock_ = nullptr;
    std::string dir_;
};

// Built on first use and taken down explicitly before exit, while the engine's services
// still exist (the shop floor saves into the bench's own directory when it leaves).
std::unique_ptr<FullShop>& shopSlot() {
    static std::unique_ptr<FullShop> s;
    return s;
}

FullShop& shop() {
    if (!shopSlot()) shopSlot() = std::make_unique<FullShop>();
    return *shopSlot();
}

void BM_ShopFrameUpdate(benchmark::State& state) {
    auto& s = shop();
    for (auto _ : state) s.step();
    state.counters["customers"] = s.customers;
}
BENCHMARK(BM_ShopFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_ShopOffscreenDraw(benchmark::State& state) {
    auto& s = shop();
    if (!s.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto* d = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        s.step();  // the customers move between draws, as in the game
        state.ResumeTiming();
        s.renderer->beginFrame();
        d->drawScene(*s.renderer);
        s.renderer->endFrame();
    }
    state.counters["customers"] = s.customers;
    state.counters["draws"] = static_cast<double>(s.renderer->getDrawCount());
}
BENCHMARK(BM_ShopOffscreenDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shopSlot().reset();
    return 0;
}
