// A long run of shop-floor frames, each one timed: the update and the offscreen draw of the
// full shop (twenty seats, customers served and walking in, now and then a fever), reported
// as the median and the 99th percentile of single frames rather than an average.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Game.h"
#include "Mob.h"
#include "engine/Director.h"
#include "engine/Plist.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"

namespace {

constexpr int64_t kMorning = 1767574800;  // 10:00 local time, day sky
constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 6000;             // a hundred seconds of play
// One customer served as often as one arrives, so the seats stay taken; during a fever the
// player serves as fast as they come.
constexpr int kServeEvery = 600;
constexpr int kFeverServeEvery = 10;
constexpr int kFeverAt = 3000;

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

class BusyShop {
public:
    BusyShop() {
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
        std::string pattern = (std::filesystem::temp_directory_path() / "beefbowl-frames-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern + "/";
        d->getFileUtils().setWritablePath(dir_);

        engine::ValueMap save;
        save["_tutorialState"] = 48;
        save["_coinNum"] = std::string("50000");
        save["_lastSpawnTime"] = 0;
        save["_areaNums"] = engine::ValueVector(10, engine::Value(5));
        engine::FileUtils::writeFileAtomically(dir_ + "data.plist", engine::plist::toXml(engine::Value(save)));

        d->getSpriteFrameCache().addSpriteFramesWithFile("base0.plist");
        DataManager::getInstance()->load();
        d->runWithScene(Game::createScene().get());
        for (int i = 0; i < 180; ++i) update();

        std::string error;
        renderer = engine::SdlRenderer::createOffscreen(640, 1136, error);
        if (!renderer) std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
    }
    ~BusyShop() {
        renderer.reset();
        engine::Director::getInstance()->replaceScene(engine::Scene::create().get());
        update();
        engine::Director::resetInstance();
        DataManager::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void update() {
        clock_->advance(kFrame);
        engine::Director::getInstance()->mainLoop(static_cast<float>(clock_->frameDelta()));
    }
    void draw() {
        renderer->beginFrame();
        engine::Director::getInstance()->drawScene(*renderer);
        renderer->endFrame();
    }
    // The finger over one seated customer's head, as the shop floor passes it on.
    void serveOne() {
        auto* scene = engine::Director::getInstance()->getRunningScene();
        auto* game = scene && scene->getChildrenCount() ? dynamic_cast<Game*>(scene->getChildren().front().get()) : nullptr;
        if (!game) return;
        for (const auto& child : game->getChildren()) {
            auto* mob = dynamic_cast<Mob*>(child.get());
            if (!mob || !mob->isPickable()) continue;
            const engine::Rect band = mob->getBoundingBox();
            engine::Vec2 at = game->convertToWorldSpace({band.getMidX(), band.getMidY()});
            engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent("removeMob", &at);
            return;
        }
    }
    void fever() {
        if (auto* game = Game::onStage()) game->startFever();
    }

    std::unique_ptr<engine::SdlRenderer> renderer;

private:
    engine::VirtualClock* clock_ = nullptr;
    std::string dir_;
};

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_ShopFramePercentiles(benchmark::State& state) {
    BusyShop shop;
    if (!shop.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    std::vector<double> updates, draws;
    updates.reserve(kFrames);
    draws.reserve(kFrames);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            const bool fever = DataManager::getInstance()->getFeverFlg();
            if (f % (fever ? kFeverServeEvery : kServeEvery) == 0) shop.serveOne();
            if (f == kFeverAt) shop.fever();
            const auto t0 = Clock::now();
            shop.update();
            const auto t1 = Clock::now();
            shop.draw();
            const auto t2 = Clock::now();
            updates.push_back(microseconds(t1 - t0));
            draws.push_back(microseconds(t2 - t1));
        }
    }
    state.counters["frames"] = static_cast<double>(updates.size());
    state.counters["update_p50_us"] = percentile(updates, 0.50);
    state.counters["update_p99_us"] = percentile(updates, 0.99);
    state.counters["draw_p50_us"] = percentile(draws, 0.50);
    state.counters["draw_p99_us"] = percentile(draws, 0.99);
    state.counters["customers_end"] = DataManager::getInstance()->getCurrentCustomerNum();
}
BENCHMARK(BM_ShopFramePercentiles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
