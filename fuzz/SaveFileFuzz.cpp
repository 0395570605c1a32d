// The save file: any bytes as "data.plist" must load without a crash, and whatever loaded
// must survive a save and a second load unchanged.
#include "DataManager.h"
#include "FuzzSupport.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        auto* director = fuzz::freshEngine();
        director->getFileUtils().setSearchPaths({BEEFBOWL_SOURCE_RESOURCES});
        director->getFileUtils().setWritablePath(fuzz::scratchDirectory());
        return true;
    }();
    (void)ready;
    const std::string dir = fuzz::scratchDirectory();
    fuzz::emptyDirectory(dir);
    fuzz::writeWhole(dir + "data.plist", data, size);

    DataManager* dm = DataManager::getInstance();
    dm->load();
    // What the screens read right after a load, with the values the file put there.
    (void)dm->getFormatCoinNum();
    (void)dm->getFormatDeposit();
    (void)dm->getFormatTotalSalary();
    (void)dm->getTotalUnitPrice();
    (void)dm->getSceneryId();
    (void)dm->getInteriorId();
    (void)dm->getMaxCustomerNum();
    (void)dm->getSkyName();
    (void)dm->getNorma();
    (void)dm->getGoalPer();
    (void)dm->getFormatTotalCustomerNum();
    (void)dm->getOpenCustomerNum();
    (void)dm->getOpenedGirlNum();
    (void)dm->getStartDate();
    for (int area = 0; area < DataManager::kAreaCount; ++area) (void)dm->getFormatAddAreaCoinNum(area);

    if (dm->getTutorialEndFlg()) {
        dm->save();
        const std::string first = slurp(dir + "data.plist");
        dm->load();
        dm->save();
        if (slurp(dir + "data.plist") != first) {
            std::fprintf(stderr, "a loaded state changed over a save and a load\n");
            std::abort();
        }
    }
    return 0;
}
