// Master data: the first byte picks which shipped table the rest replaces; every accessor
// then reads it over the whole range of its table.
#include "DataManager.h"
#include "FuzzSupport.h"

namespace {

// A stored input selects by position: a first byte of 7 gives 7 % 5 = 2, "store.plist". Reordering
// or adding entries changes which table existing inputs reach.
const char* const kTables[] = {"customer.plist", "area.plist", "store.plist", "_presents.plist",
                               "girlplist/_girl00.plist"};
constexpr size_t kTableCount = sizeof kTables / sizeof kTables[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The selector byte must exist before data[0] is read; an input of just that byte writes an
    // empty table.
    if (size < 1) return 0;
    const std::string dir = fuzz::scratchDirectory();
    static const bool ready = [&] {
        std::filesystem::create_directories(dir + "res/girlplist");
        std::filesystem::create_directories(dir + "data");
        return true;
    }();
    (void)ready;
    const std::string table = kTables[data[0] % kTableCount];
    std::filesystem::remove(dir + "res/" + kTables[0]);
    // The scratch directory outlives a run, so tables left by earlier inputs go first. Just the
    // chosen table is then replaced, and the others have to come from the source resources, listed
    // second in the search paths.
    for (const char* t : kTables) std::filesystem::remove(dir + "res/" + t);
    fuzz::writeWhole(dir + "res/" + table, data + 1, size - 1);

    auto* director = fuzz::freshEngine();
    director->getFileUtils().setSearchPaths({dir + "res", BEEFBOWL_SOURCE_RESOURCES});
    director->getFileUtils().setWritablePath(dir + "data");
    // Dropping the singleton keeps tables loaded for the previous input out of this run. The paths
    // are set before load() so that it reads the table just written.
    DataManager::destroyInstance();
    DataManager* dm = DataManager::getInstance();
    dm->load();
    for (int c = 0; c < dm->getCustomerNum(); ++c) {
        (void)dm->getCustomerName(c);
        (void)dm->getCustomerDetail(c);
        (void)dm->isRareCustomer(c);
        (void)dm->getCustomerUrlScheme(c);
        (void)dm->getCustomerStoreUrl(c);
        (void)dm->isOpenCustomer(c);
        (void)dm->isLockCustomer(c);
    }
    for (int area = 0; area < DataManager::kAreaCount; ++area) {
        (void)dm->getAreaName(area);
        (void)dm->getAreaDetail(area);
        (void)dm->getAreaUndevelopedDetail(area);
        (void)dm->getAreaSuffix(area);
        (void)dm->getUnitPrice(area);
        (void)dm->getFormatAddAreaCoinNum(area);
        (void)dm->getAdd10AreaCoinNum(area);
        // Areas get 1, 11, 21 and so on, so the total unit price below is asked for with a nonzero
        // count in each area.
        dm->setAreaNum(area, 1 + area * 10);
    }
    (void)dm->getTotalUnitPrice();
    (void)dm->getOpenCustomerNum();
    for (int scenery = 0; scenery < 16; ++scenery) {
        (void)dm->getSceneryName(scenery);
        (void)dm->getSceneryDetail(scenery);
        (void)dm->getInteriorName(scenery);
        (void)dm->getInteriorDetail(scenery);
    }
    for (int p = 0; p < dm->getPresentNum(); ++p) (void)dm->getPresent(p);
    // The girl's table is read by its own call, apart from load(), so this must come before the
    // getters that follow.
    dm->loadGirlConfig();
    (void)dm->getGirlName();
    (void)dm->getGirlBookText(0);
    for (int i = 0; i < 4; ++i) (void)dm->getGirlDefaultTalk();
    (void)dm->getGirlPresentTalk();
    (void)dm->getGirlEndTalk();
    for (int i = 0; i < 30; ++i) (void)dm->getSpawnCharaNum();
    return 0;
}
