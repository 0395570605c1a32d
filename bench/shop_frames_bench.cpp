// A long run of shop-floor frames, each one timed: the update and the offscreen draw of the
// full shop (twenty seats, customers served and walking in, now and then a fever), reported
// as the median and the 99th percentile of single frames rather than an average. The second
// benchmark draws every frame of the same play three times: with the renderer's fast paths
// blending with our own vector code, with the fast paths on SDL's blitters, and without; the
// goals are the fast frame at most half the plain one (p99 at most 10 ms), and the vector one
// at most half the SDL fast one (p99 at most 3 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Mob.h"
#include "ShopFloorBench.h"
#include "sdl/PixelBlend.h"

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

    static Game* game() {
        auto* scene = engine::Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? dynamic_cast<Game*>(scene->getChildren().front().get()) : nullptr;
    }
    // The finger over one seated customer's head, as the shop floor passes it on.
    void serveOne() {
        auto* game = BusyShop::game();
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
        if (auto* g = game()) g->startFever();
    }
};

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The play itself, frame by frame: serving, a fever half way.
template <class Draw>
void play(BusyShop& shop, std::vector<double>& updates, Draw&& draw) {
    for (int f = 0; f < kFrames; ++f) {
        const bool fever = DataManager::getInstance()->getFeverFlg();
        if (f % (fever ? kFeverServeEvery : kServeEvery) == 0) shop.serveOne();
        if (f == kFeverAt) shop.fever();
        const auto t0 = Clock::now();
        shop.update();
        updates.push_back(microseconds(Clock::now() - t0));
        draw(f);
    }
}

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
        play(shop, updates, [&](int) {
            const auto t0 = Clock::now();
            shop.draw();
            draws.push_back(microseconds(Clock::now() - t0));
        });
    }
    state.counters["frames"] = static_cast<double>(updates.size());
    state.counters["update_p50_us"] = percentile(updates, 0.50);
    state.counters["update_p99_us"] = percentile(updates, 0.99);
    state.counters["draw_p50_us"] = percentile(draws, 0.50);
    state.counters["draw_p99_us"] = percentile(draws, 0.99);
    state.counters["customers_end"] = DataManager::getInstance()->getCurrentCustomerNum();
}
BENCHMARK(BM_ShopFramePercentiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ShopFramesFastVsPlain(benchmark::State& state) {
    BusyShop shop;
    if (!shop.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // One renderer switched to and fro, so every draw finds the pictures already uploaded.
    enum Way { Vectors, SdlFast, Plain, kWays };
    std::vector<double> updates, times[kWays];
    for (auto& t : times) t.reserve(kFrames);
    auto timed = [&](int way) {
        shop.renderer->setFastPaths(way != Plain);
        shop.renderer->setVectorBlending(way == Vectors);
        const auto t0 = Clock::now();
        shop.draw();
        times[way].push_back(microseconds(Clock::now() - t0));
    };
    for (auto _ : state) {
        play(shop, updates, [&](int f) {
            // Taking turns at going first, so none draws into a warmer cache.
            for (int i = 0; i < kWays; ++i) timed((f + i) % kWays);
        });
    }
    shop.renderer->setFastPaths(true);
    shop.renderer->setVectorBlending(true);
    const double p50[] = {percentile(times[Vectors], 0.50), percentile(times[SdlFast], 0.50), percentile(times[Plain], 0.50)};
    const double p99[] = {percentile(times[Vectors], 0.99), percentile(times[SdlFast], 0.99), percentile(times[Plain], 0.99)};
    state.counters["frames"] = static_cast<double>(times[Plain].size());
    state.counters["vector_p50_us"] = p50[Vectors];
    state.counters["vector_p99_us"] = p99[Vectors];
    state.counters["fast_p50_us"] = p50[SdlFast];
    state.counters["fast_p99_us"] = p99[SdlFast];
    state.counters["plain_p50_us"] = p50[Plain];
    state.counters["plain_p99_us"] = p99[Plain];
    state.counters["ratio_p50"] = p50[Plain] > 0 ? p50[SdlFast] / p50[Plain] : 0;
    state.counters["vector_ratio_p50"] = p50[SdlFast] > 0 ? p50[Vectors] / p50[SdlFast] : 0;
    state.SetLabel(engine::pixelblend::targetName());
    // To the console only: the JSON output stays clean.
    std::fprintf(stderr,
                 "recorded shop frames: vector blending (%s) p50 %.2f ms / p99 %.2f ms, SDL fast paths p50 %.2f ms / "
                 "p99 %.2f ms, without p50 %.2f ms / p99 %.2f ms; vector vs SDL fast %.2f (goal <= 0.5, p99 <= 3 ms), "
                 "SDL fast vs none %.2f (goal <= 0.5)\n",
                 engine::pixelblend::targetName(), p50[Vectors] / 1000, p99[Vectors] / 1000, p50[SdlFast] / 1000,
                 p99[SdlFast] / 1000, p50[Plain] / 1000, p99[Plain] / 1000, state.counters["vector_ratio_p50"].value,
                 state.counters["ratio_p50"].value);
}
BENCHMARK(BM_ShopFramesFastVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
