// The shop floor full of customers: one frame update (actions, the frame loop, timers) and
// one offscreen draw of the whole screen, with twenty customers swaying on their seats.
#include <benchmark/benchmark.h>

#include <memory>

#include "ShopFloorBench.h"

namespace {

// Every dish at level 1: the large interior, twenty seats.
class FullShop : public ShopFloorBench {
public:
    FullShop() : ShopFloorBench(1) { customers = DataManager::getInstance()->getCurrentCustomerNum(); }
    void step() { update(); }
    int customers = 0;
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
    for (auto _ : state) {
        state.PauseTiming();
        s.step();  // the customers move between draws, as in the game
        state.ResumeTiming();
        s.draw();
    }
    state.counters["customers"] = s.customers;
    state.counters["draws"] = static_cast<double>(s.renderer->getDrawCount());
}
BENCHMARK(BM_ShopOffscreenDraw)->Unit(benchmark::kMillisecond);

// The same frame with the longest amount a save may hold on the money label.
void BM_ShopFrameUpdateLongestMoney(benchmark::State& state) {
    auto& s = shop();
    DataManager::getInstance()->addCoinNum(Money(std::string(money::kMaxSavedDigits, '9')));
    for (auto _ : state) s.step();
}
BENCHMARK(BM_ShopFrameUpdateLongestMoney)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shopSlot().reset();
    return 0;
}
