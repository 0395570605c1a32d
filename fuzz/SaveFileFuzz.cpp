// The save/load round trip: any bytes as "data.plist" must load without a crash, and
// whatever loaded must survive a save and a second load unchanged. The files live on a
// memory-backed file system and are not synced; fuzz_save_fields reads saves without files.
#include "DataManager.h"
#include "FuzzSupport.h"
#include "SaveReads.h"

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
        director->getFileUtils().setFileCalls(fuzz::callsWithoutSync());
        return true;
    }();
    (void)ready;
    const std::string dir = fuzz::scratchDirectory();
    fuzz::emptyDirectory(dir);
    fuzz::writeWhole(dir + "data.plist", data, size);

    DataManager* dm = DataManager::getInstance();
    dm->load();
    fuzz::readWhatScreensRead(dm);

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
