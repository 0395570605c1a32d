// Reads every file of a folder with the engine's property-list reader and writes, per file,
// a canonical dump of what it read ("NAME.dump", "refused" when it refused the file) and
// the engine's XML of it ("NAME.xml", absent when the writer refused the value). The
// differential test compares both with what Python's reader makes of the same documents.
//   plist_peer IN_DIR OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/Plist.h"

namespace {

using engine::Value;

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 0xF]};
    return out;
}

std::string dump(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Null: return "null";
        case Value::Type::Boolean: return v.asBool() ? "true" : "false";
        case Value::Type::Integer: return "i:" + std::to_string(v.asInt64());
        case Value::Type::Real: {
            char text[64];
            std::snprintf(text, sizeof text, "r:%.17g", v.asDouble());
            return text;
        }
        case Value::Type::String: return "s:" + hex(v.asString());
        case Value::Type::Vector: {
            std::string out = "[";
            for (const auto& item : v.asValueVector()) out += (out.size() > 1 ? "," : "") + dump(item);
            return out + "]";
        }
        case Value::Type::Map: {
            std::string out = "{";
            for (const auto& [key, item] : v.asValueMap()) out += (out.size() > 1 ? "," : "") + hex(key) + ":" + dump(item);
            return out + "}";
        }
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: plist_peer IN_DIR OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::string name = entry.path().filename().string();
        auto value = engine::plist::parse(bytes);
        std::ofstream(out / (name + ".dump"), std::ios::binary) << (value ? dump(*value) : "refused");
        if (!value) continue;
        const std::string xml = engine::plist::toXml(*value);
        if (!xml.empty()) std::ofstream(out / (name + ".xml"), std::ios::binary) << xml;
    }
    return 0;
}
