// From a fresh process state to the first frame shown: the engine set up, the game
// launched (save read, sprite sheet, first scene), one frame run and drawn offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameApplication.h"
#include "engine/Director.h"
#include "HeadlessHost.h"
#include "engine/RecordingAudio.h"
#include "sdl/SdlBackend.h"
#include "sdl/SdlRenderer.h"

namespace {

// Drops the singletons, so that the next getInstance starts from nothing. It runs with the timer
// paused, before and after each launch.
void tearDown() {
    engine::Director::resetInstance();
    DataManager::destroyInstance();
    AudioManager::destroyInstance();
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    engine::installSdlBackend(*engine::Director::getInstance());
    std::string pattern = (std::filesystem::temp_directory_path() / "beefbowl-startup-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the real directory's path.
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tearDown();
        // Without this a save left by the previous round would be read, and later rounds would
        // measure another launch than the first. A missing file is no error.
        std::filesystem::remove(pattern + "/data.plist");
        state.ResumeTiming();

        auto* d = engine::Director::getInstance();
        d->setAudio(std::make_unique<engine::RecordingAudio>());
        // Swallows the log, so that console output does not count towards the launch time.
        d->setLogSink([](const std::string&) {});
        GameApplication app;
        engine::HeadlessHost::Options o;
        o.dataDir = pattern + "/";
        o.searchPaths = {BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES};
        engine::HeadlessHost host(app, o);
        if (!host.launch()) {
            state.SkipWithError("the game did not launch");
            // Leaves the loop rather than the function, so the temporary directory is still
            // removed below.
            break;
        }
        host.frames(1);
        std::string error;
        auto renderer = engine::SdlRenderer::createOffscreen(640, 1136, error);
        if (!renderer) {
            state.SkipWithError("no offscreen renderer");
            break;
        }
        renderer->beginFrame();
        d->drawScene(*renderer);
        renderer->endFrame();

        state.PauseTiming();
        // The renderer goes before the engine it drew for, and outside the measured time.
        renderer.reset();
        tearDown();
        state.ResumeTiming();
    }
    std::error_code ec;
    // The error_code overload reports a failed clean-up in ec instead of throwing.
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
