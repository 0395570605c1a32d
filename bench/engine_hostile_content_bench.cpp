// Hostile content against its bounds: a label of 20,000 lines (its picture, not the text,
// is what costs memory) and pictures from outside, refused from their header or decoded
// whole off the main thread. Each reports the bytes it holds at most.
#include <benchmark/benchmark.h>
#include <string>
#include "PictureBytes.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/TextureCache.h"
#include "sdl/SdlBackend.h"

namespace {

void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    auto* d = engine::Director::getInstance();
    engine::installSdlBackend(*d);
    d->setDisplayView(new engine::View(engine::Size(640, 1136)));
    d->getFileUtils().setSearchPaths({BEEFBOWL_GENERATED_RESOURCES});
}

void BM_LabelOfTwentyThousandLines(benchmark::State& state) {
    setUpEngine();
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "第" + std::to_string(i) + "行\n";
    double pictureBytes = 0;
    for (auto _ : state) {
        auto label = engine::Label::createWithTTF(text, "fonts/font_1_kokugl_1.15_rls.ttf", 36, 450);
        engine::Texture* t = label->getTexture();
        pictureBytes = t ? double(t->getPixelsWide()) * t->getPixelsHigh() * 4 : 0;
        benchmark::DoNotOptimize(t);
    }
    state.counters["picture_MiB"] = pictureBytes / (1024 * 1024);
}
BENCHMARK(BM_LabelOfTwentyThousandLines)->Unit(benchmark::kMillisecond);

void BM_ProbeDeclaring20000Square(benchmark::State& state) {
    const std::string bytes = picturebytes::pngDeclaring(20000, 20000);
    for (auto _ : state) benchmark::DoNotOptimize(engine::TextureCache::probePicture(bytes));
}
BENCHMARK(BM_ProbeDeclaring20000Square)->Unit(benchmark::kMicrosecond);

// The most a picture from outside may cost: 4096 x 4096 decoded on the network thread.
void BM_ProbeLargestAllowedPicture(benchmark::State& state) {
    const std::string bytes = picturebytes::realPng(4096, 4096);
    for (auto _ : state) benchmark::DoNotOptimize(engine::TextureCache::probePicture(bytes));
    state.counters["decoded_MiB"] = 4096.0 * 4096 * 4 / (1024 * 1024);
}
BENCHMARK(BM_ProbeLargestAllowedPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
