// A long run of shop-floor frames, each one timed: the update and the offscreen draw of the
// full shop (twenty seats, customers served and walking in, now and then a fever), reported
// as the median and the 99th percentile of single frames rather than an average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Mob.h"
#include "ShopFloorBench.h"

namespace {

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

// Every dish at level 5, customers served as they come.
class BusyShop : public ShopFloorBench {
public:
    BusyShop() : ShopFloorBench(5) {}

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
