// The property-list reader in memory, XML and binary, under every file the game reads:
// whatever reads must write (unless the writer refuses it), and the written document must
// read back and write again to the same bytes.
#include "FuzzSupport.h"
#include "engine/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = engine::plist::parse(fuzz::text(data, size));
    if (!value) return 0;
    const std::string xml = engine::plist::toXml(*value);
    if (xml.empty()) return 0;
    auto back = engine::plist::parse(xml);
    if (!back) {
        std::fprintf(stderr, "the writer's document does not read:\n%s\n", xml.c_str());
        std::abort();
    }
    if (engine::plist::toXml(*back) != xml) {
        std::fprintf(stderr, "a written document changed over a read and a write:\n%s\n", xml.c_str());
        std::abort();
    }
    return 0;
}
