// Save and load of the largest state the rules allow (and its save asked for again with
// nothing new), the ten-level cost at level 90, and the money text of long amounts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DataManager.h"
#include "Utils.h"
#include "engine/Director.h"

namespace {

class EconomyState {
public:
    EconomyState() {
        DataManager::destroyInstance();
        engine::Director::resetInstance();
        auto* director = engine::Director::getInstance();
        // A virtual clock and a fixed seed give each run the same starting conditions.
        director->setClock(std::make_unique<engine::VirtualClock>(1767225600));
        director->getRandom().seed(7);
        director->setLogSink([](const std::string&) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "beefbowl-bench-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, which is why the pattern is a modifiable string.
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        director->getFileUtils().setSearchPaths({BEEFBOWL_SOURCE_RESOURCES});
        director->getFileUtils().setWritablePath(dir_);
        dm = DataManager::getInstance();
        dm->load();
    }
    ~EconomyState() {
        DataManager::destroyInstance();
        engine::Director::resetInstance();
        // With an error code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Every list full, every money value `digits` digits (one more where two are added).
    void fill(size_t digits = 200) {
        while (!dm->getTutorialEndFlg()) dm->incTutorialState();
        const Money huge(std::string(digits, '9'));
        dm->addCoinNum(huge);
        dm->addCoinNum(huge);
        dm->subDeposit(-huge);
        for (int area = 0; area < DataManager::kAreaCount; ++area) dm->setAreaNum(area, 100);
        for (int i = 0; i < DataManager::kMaxSalaries; ++i) dm->addSalary();
        for (int i = 0; i < DataManager::kCharaSlots; ++i) dm->getSpawnCharaNum();
        for (int id = 0; id < dm->getCustomerNum(); ++id)
            for (int visit = 0; visit < 3; ++visit) dm->subCustomerNum(id);
        for (int i = 0; i < DataManager::kCharaSlots; ++i) dm->setCharaNum(i);
        for (size_t story = 0; story < DataManager::STORY_FILE_NAME.size(); ++story)
            dm->setShowStoryDate(static_cast<int>(story));
        for (int girl = 0; girl < DataManager::kGirlCount; ++girl) {
            dm->loadGirlConfig();
            dm->getGirlDefaultTalk();  // meets her
            dm->girlLvup();
        }
    }

    // Borrowed from the singleton; the destructor releases it through destroyInstance.
    DataManager* dm = nullptr;

private:
    std::string dir_ = "/tmp";
};

// A coin more before each save: one with nothing new since the last writes nothing.
void saveEachChange(benchmark::State& state, DataManager* dm) {
    for (auto _ : state) {
        dm->addCoinNum(Money(1));
        dm->save();
    }
}

void BM_SaveMaximalState(benchmark::State& state) {
    EconomyState economy;
    economy.fill();
    saveEachChange(state, economy.dm);
}
BENCHMARK(BM_SaveMaximalState)->Unit(benchmark::kMicrosecond);

// The same state asked to be saved again: made into text and compared with the file, no write.
void BM_SaveNothingNew(benchmark::State& state) {
    EconomyState economy;
    economy.fill();
    economy.dm->save();
    for (auto _ : state) economy.dm->save();
}
BENCHMARK(BM_SaveNothingNew)->Unit(benchmark::kMicrosecond);

// The same with the longest money a save may hold (10,000 digits): turning it into text is
// most of the work.
void BM_SaveLongestMoney(benchmark::State& state) {
    EconomyState economy;
    economy.fill(9999);
    saveEachChange(state, economy.dm);
}
BENCHMARK(BM_SaveLongestMoney)->Unit(benchmark::kMicrosecond);

void BM_LoadMaximalState(benchmark::State& state) {
    EconomyState economy;
    economy.fill();
    // Written once up front, so each timed load reads the same file.
    economy.dm->save();
    for (auto _ : state) economy.dm->load();
    // Checks after the timing that the full salary list came back; a load that lost entries would
    // otherwise pass as a fast one.
    if (economy.dm->getSalarySize() != DataManager::kMaxSalaries) state.SkipWithError("state did not survive");
}
BENCHMARK(BM_LoadMaximalState)->Unit(benchmark::kMicrosecond);

void BM_Add10AreaCoinNumAtLevel90(benchmark::State& state) {
    EconomyState economy;
    economy.dm->setAreaNum(9, 90);
    // DoNotOptimize keeps the compiler from discarding a result nobody uses.
    for (auto _ : state) benchmark::DoNotOptimize(economy.dm->getAdd10AreaCoinNum(9));
}
BENCHMARK(BM_Add10AreaCoinNumAtLevel90)->Unit(benchmark::kMicrosecond);

// The money label's text for amounts of the given number of digits.
void BM_FormatMoney(benchmark::State& state) {
    // range(0) is the digit count given by Arg below. The amount is built outside the loop, so
    // only the formatting is timed.
    const Money amount(std::string(static_cast<size_t>(state.range(0)), '9'));
    for (auto _ : state) benchmark::DoNotOptimize(Utils::formatNumber(amount));
}
// The lengths span short to very long amounts, showing how the time grows: 25 digits take 8
// commas, 10000 take 3333.
BENCHMARK(BM_FormatMoney)->Arg(25)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Expands to a main function that runs the benchmarks registered above.
BENCHMARK_MAIN();
