#include "engine/UserDefault.h"

#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"

namespace engine {

namespace {

ValueMap readStore(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string data;
    char buf[16 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
    auto value = plist::parse(data);
    if (!value || value->getType() != Value::Type::Map) {
        log("stored settings %s unreadable; starting empty", path.c_str());
        return {};
    }
    return std::move(value->asValueMap());
}

}  // namespace

UserDefault::UserDefault(std::string filePath) : path_(std::move(filePath)), values_(readStore(path_)) {}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asInt();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asBool();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asString();
}

void UserDefault::setIntegerForKey(const std::string& key, int value) { values_[key] = Value(value); }
void UserDefault::setBoolForKey(const std::string& key, bool value) { values_[key] = Value(value); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { values_[key] = Value(value); }

bool UserDefault::hasKey(const std::string& key) const { return values_.count(key) != 0; }

bool UserDefault::flush() {
    const std::string xml = plist::toXml(Value(values_));
    if (!xml.empty() && FileUtils::writeFileAtomically(path_, xml)) return true;
    log("stored settings not written to %s", path_.c_str());
    return false;
}

}  // namespace engine
