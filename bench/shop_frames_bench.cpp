// A long run of shop-floor frames, each one timed: the update and the offscreen draw of the
// full shop (twenty seats, customers served and walking in, now and then a fever), reported
// as the median and the 99th percentile of single frames rather than an average. The second
// benchmark draws every frame of the same play twice, with the renderer's fast paths and
// without; the goal is the fast frame at most half the plain one, p99 at most 10 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "BusyShop.h"

namespace {

using namespace busy_shop;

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
    FastAndPlain frames;
    for (auto _ : state) frames = playFastAndPlain(shop);
    const std::vector<double>& fast = frames.fast;
    const std::vector<double>& plain = frames.plain;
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
