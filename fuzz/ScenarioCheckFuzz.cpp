// The scenario content check in memory: any property list as a scenario, checked without
// files (fuzz_scenario also plays it).
#include "FuzzSupport.h"
#include "ScenarioChecker.h"
#include "engine/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto root = engine::plist::parse(fuzz::text(data, size));
    if (!root) return 0;
    ScenarioChecker checker([](const std::string& name) { return name.size() % 3 != 0; });
    (void)checker.checkScenario(*root);
    return 0;
}
