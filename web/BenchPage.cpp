/*
 * Plays the shop frames three ways (vectors, fast, plain) and passes each way's median and 99th
 * percentile to a JavaScript callback on Module.
 */
#include "BenchPage.h"

#include <emscripten.h>

#include "BusyShop.h"

namespace {
EM_JS(void, beefbowlBenchDone,
      (int frames, double vectorP50, double vectorP99, double fastP50, double fastP99, double plainP50, double plainP99), {
    if (Module.beefbowlBenchDone) Module.beefbowlBenchDone({
        frames : frames, vectorP50Ms : vectorP50 / 1000, vectorP99Ms : vectorP99 / 1000,
        fastP50Ms : fastP50 / 1000, fastP99Ms : fastP99 / 1000,
        plainP50Ms : plainP50 / 1000, plainP99Ms : plainP99 / 1000
    });
});
}  // namespace

int runBenchPage() {
    using namespace busy_shop;
    BusyShop shop;
    // The callback is never called then; main returns this 1.
    if (!shop.renderer) return 1;
    EveryWay frames = playEveryWay(shop);
    // All six timings are doubles, so a swapped pair would still compile.
    beefbowlBenchDone(int(frames.plain.size()), percentile(frames.vectors, 0.5), percentile(frames.vectors, 0.99),
                      percentile(frames.fast, 0.5), percentile(frames.fast, 0.99), percentile(frames.plain, 0.5),
                      percentile(frames.plain, 0.99));
    return 0;
}
