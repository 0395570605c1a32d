// Sprite-sheet property lists, read beside a copy of the shipped texture.
#include "FuzzSupport.h"
#include "engine/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::scratchDirectory();
    // The engine and the copied texture are set up once and kept for later inputs. Since the
    // scratch directory is the sole search path, the texture has to be copied there to be found.
    static engine::Director* director = [&] {
        auto* d = fuzz::freshEngine();
        std::filesystem::copy_file(std::string(BEEFBOWL_GENERATED_RESOURCES) + "/base0.pvr.ccz", dir + "base0.pvr.ccz",
                                   std::filesystem::copy_options::overwrite_existing);
        d->getFileUtils().setSearchPaths({dir});
        return d;
    }();
    fuzz::writeWhole(dir + "sheet.plist", data, size);
    auto& cache = director->getSpriteFrameCache();
    // The cache lives as long as the shared engine, so frames from the previous sheet are dropped
    // first.
    cache.removeSpriteFrames();
    cache.addSpriteFramesWithFile("sheet.plist");

    engine::Rect rect;
    float a = 0, b = 0;
    const std::string raw = fuzz::text(data, size);
    (void)engine::parseRectString(raw, rect);
    (void)engine::parsePairString(raw, a, b);
    return 0;
}
