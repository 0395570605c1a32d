// A long run of shop-floor frames, each one timed: the update and the offscreen draw of the
// full shop (twenty seats, customers served and walking in, now and then a fever), reported
// as the median and the 99th percentile of single frames rather than an average. The second
// benchmark draws every frame of the same play twice, with the renderer's fast paths and
// without; the goal is the fast frame at most half the plain one, p99 at most 10 ms.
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
    // One renderer switched to and fro, so both draws find the pictures already uploaded.
    std::vector<double> updates, fast, plain;
    fast.reserve(kFrames);
    plain.reserve(kFrames);
    auto timed = [&](bool fastPaths, std::vector<double>& into) {
        shop.renderer->setFastPaths(fastPaths);
        const auto t0 = Clock::now();
        shop.draw();
        into.push_back(microseconds(Clock::now() - t0));
    };
    for (auto _ : state) {
        play(shop, updates, [&](int f) {
            // Taking turns at going first, so neither draws into a warmer cache.
            if (f % 2) {
                timed(true, fast);
                timed(false, plain);
            } else {
                timed(false, plain);
                timed(true, fast);
            }
        });
    }
    shop.renderer->setFastPaths(true);
    const double fastP50 = percentile(fast, 0.50), plainP50 = percentile(plain, 0.50);
    state.counters["frames"] = static_cast<double>(fast.size());
    state.counters["fast_p50_us"] = fastP50;
    state.counters["fast_p99_us"] = percentile(fast, 0.99);
    state.counters["plain_p50_us"] = plainP50;
    state.counters["plain_p99_us"] = percentile(plain, 0.99);
    state.counters["ratio_p50"] = plainP50 > 0 ? fastP50 / plainP50 : 0;
    // To the console only: the JSON output stays clean.
    std::fprintf(stderr, "recorded shop frames: fast paths p50 %.2f ms / p99 %.2f ms, without p50 %.2f ms / p99 %.2f ms, "
                "ratio %.2f (goal <= 0.5, p99 <= 10 ms)\n",
                fastP50 / 1000, percentile(fast, 0.99) / 1000, plainP50 / 1000, percentile(plain, 0.99) / 1000,
                plainP50 > 0 ? fastP50 / plainP50 : 0);
}
BENCHMARK(BM_ShopFramesFastVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
