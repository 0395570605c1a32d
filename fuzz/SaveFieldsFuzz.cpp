// The save's fields in memory: any property list as a save's root dictionary, read over
// the state a load resets, then what the screens read. No file is written or read.
#include "FuzzSupport.h"
#include "SaveReads.h"
#include "engine/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        auto* director = fuzz::freshEngine();
        director->getFileUtils().setSearchPaths({BEEFBOWL_SOURCE_RESOURCES});
        // Stays empty: the load below finds no save and only resets the state.
        director->getFileUtils().setWritablePath(fuzz::scratchDirectory());
        return true;
    }();
    (void)ready;
    auto root = engine::plist::parse(fuzz::text(data, size));
    if (!root || root->getType() != engine::Value::Type::Map) return 0;
    DataManager* dm = DataManager::getInstance();
    dm->load();
    dm->loadFromMap(root->asValueMap());
    fuzz::readWhatScreensRead(dm);
    return 0;
}
