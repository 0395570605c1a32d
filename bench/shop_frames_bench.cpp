// A long run of shop-floor frames, each one timed: the update and the offscreen draw of the
// full shop (twenty seats, customers served and walking in, now and then a fever), reported
// as the median and the 99th percentile of single frames rather than an average. The second
// benchmark draws every frame of the same play three times: with the renderer's fast paths
// blending with our own vector code, with the fast paths on SDL's blitters, and without; the
// goals are the fast frame at most half the plain one (p99 at most 10 ms), and the vector one
// at most half the SDL fast one (p99 at most 3 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "BusyShop.h"
#include "sdl/PixelBlend.h"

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
    EveryWay frames;
    for (auto _ : state) frames = playEveryWay(shop);
    const double p50[] = {percentile(frames.vectors, 0.50), percentile(frames.fast, 0.50), percentile(frames.plain, 0.50)};
    const double p99[] = {percentile(frames.vectors, 0.99), percentile(frames.fast, 0.99), percentile(frames.plain, 0.99)};
    enum Way { Vectors, SdlFast, Plain };
    state.counters["frames"] = static_cast<double>(frames.plain.size());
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
