// Stored settings: any file must read, take the player's switches, and write back what
// was set.
#include "FuzzSupport.h"
#include "engine/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        fuzz::freshEngine();
        return true;
    }();
    (void)quiet;
    // A file that does not read is moved aside; each run starts from an empty folder.
    fuzz::emptyDirectory(fuzz::scratchDirectory());
    const std::string path = fuzz::scratchDirectory() + "UserDefault.plist";
    fuzz::writeWhole(path, data, size);
    const char* const keys[] = {"key_push", "key_sound", "key_se", "key_voice", "CD", "daily", "anniu"};
    engine::UserDefault settings(path);
    for (const char* key : keys) {
        (void)settings.hasKey(key);
        (void)settings.getStringForKey(key);
        settings.setIntegerForKey(key, settings.getIntegerForKey(key, 1) == 0 ? 1 : 0);
    }
    settings.setBoolForKey("anniu", !settings.getBoolForKey("anniu"));
    if (!settings.flush()) return 0;
    engine::UserDefault reread(path);
    for (const char* key : keys) {
        if (reread.getIntegerForKey(key, -7) != settings.getIntegerForKey(key, -7)) {
            std::fprintf(stderr, "stored setting %s changed over a write and a read\n", key);
            std::abort();
        }
    }
    return 0;
}
