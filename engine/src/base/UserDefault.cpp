#include "engine/UserDefault.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"

namespace engine {

namespace {

size_t skipBlanksAndComments(std::string_view doc, size_t pos) {
    while (pos < doc.size()) {
        if (doc[pos] == ' ' || doc[pos] == '\t' || doc[pos] == '\n' || doc[pos] == '\r') {
            ++pos;
        } else if (doc.substr(pos).starts_with("<!--")) {
            size_t end = doc.find("-->", pos);
            if (end == std::string_view::npos) return doc.size();
            pos = end + 3;
        } else {
            break;
        }
    }
    return pos;
}

// Just past the element that starts at pos (nested arrays and dictionaries included);
// npos when it does not end.
size_t endOfElement(std::string_view doc, size_t pos) {
    if (pos >= doc.size() || doc[pos] != '<') return std::string_view::npos;
    size_t close = doc.find('>', pos);
    if (close == std::string_view::npos) return close;
    if (doc[close - 1] == '/') return close + 1;
    std::string_view name = doc.substr(pos + 1, close - pos - 1);
    name = name.substr(0, name.find_first_of(" \t\r\n"));
    if (name != "array" && name != "dict") {
        size_t end = doc.find("</" + std::string(name) + ">", close);
        return end == std::string_view::npos ? end : doc.find('>', end) + 1;
    }
    int depth = 1;
    for (size_t at = close + 1; (at = doc.find('<', at)) != std::string_view::npos;) {
        size_t tagEnd = doc.find('>', at);
        if (tagEnd == std::string_view::npos) break;
        std::string_view tag = doc.substr(at, tagEnd - at + 1);
        if (tag == "</array>" || tag == "</dict>") {
            if (--depth == 0) return tagEnd + 1;
        } else if ((tag.starts_with("<array") || tag.starts_with("<dict")) && !tag.ends_with("/>")) {
            ++depth;
        }
        at = tagEnd + 1;
    }
    return std::string_view::npos;
}

// A store that does not read as a whole, entry by entry: each entry of the top dictionary
// is read as a document of its own, so one spoilt value costs only its own key. Reading
// stops where the markup itself breaks off.
ValueMap salvageEntries(std::string_view doc, const std::string& path) {
    ValueMap kept;
    size_t pos = doc.find("<dict>");
    if (pos == std::string_view::npos) return kept;
    pos += 6;
    while (true) {
        pos = skipBlanksAndComments(doc, pos);
        if (!doc.substr(pos).starts_with("<key>")) break;
        size_t keyEnd = doc.find("</key>", pos);
        if (keyEnd == std::string_view::npos) break;
        std::string_view key = doc.substr(pos + 5, keyEnd - pos - 5);
        size_t valueStart = skipBlanksAndComments(doc, keyEnd + 6);
        size_t valueEnd = endOfElement(doc, valueStart);
        if (valueEnd == std::string_view::npos) break;
        std::string entry = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>";
        entry.append(key).append("</key>").append(doc.substr(valueStart, valueEnd - valueStart)).append("</dict></plist>");
        auto value = plist::parse(entry);
        // A null is an integer beyond 64 bits: no setting wrote it.
        if (value && value->getType() == Value::Type::Map && value->asValueMap().size() == 1 &&
            value->asValueMap().begin()->second.getType() != Value::Type::Null) {
            kept.insert(*value->asValueMap().begin());
        } else {
            logWarning("stored setting %.*s in %s unreadable; dropped", static_cast<int>(key.size()), key.data(), path.c_str());
        }
        pos = valueEnd;
    }
    return kept;
}

// The integer a stored value holds; nothing for a value no integer setting could have
// written (a list, a number beyond an int).
std::optional<int64_t> storedInt64(const Value& v) {
    if (v.getType() == Value::Type::Vector || v.getType() == Value::Type::Map || v.getType() == Value::Type::Null)
        return std::nullopt;
    return v.asInt64();
}

std::optional<int> storedInt(const Value& v) {
    auto n = storedInt64(v);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

std::string movedAsideText(const std::optional<std::string>& aside) {
    return aside ? "moved to " + *aside : std::string("could not be moved aside");
}

}  // namespace

// A file that does not read as a whole is moved aside like a spoilt save, and whatever
// entries still read are kept.
UserDefault::UserDefault(std::string filePath) : path_(std::move(filePath)) {
    FileUtils::removeStaleTemporaries(path_);
    auto data = FileUtils::readRegularFile(path_, ReadLimit::kSettings);
    if (!data && errno == EFBIG) {
        // Larger than any settings can be: kept for rescue rather than written over.
        logWarning("stored settings %s too large; the file %s", path_.c_str(),
                   movedAsideText(FileUtils::moveAside(path_, timeNow())).c_str());
    }
    if (!data) return;
    auto value = plist::parse(*data);
    const auto isNull = [](const auto& entry) { return entry.second.getType() == Value::Type::Null; };
    if (value && value->getType() == Value::Type::Map && std::none_of(value->asValueMap().begin(), value->asValueMap().end(), isNull)) {
        values_ = std::move(value->asValueMap());
        return;
    }
    values_ = salvageEntries(*data, path_);
    auto aside = FileUtils::moveAside(path_, timeNow());
    logWarning("stored settings %s unreadable; %zu entries kept, the file %s", path_.c_str(), values_.size(),
        movedAsideText(aside).c_str());
    // With the file aside the kept entries live only here until the next flush; written now
    // they outlast a start that never flushes. If that fails, the file goes back to be read
    // again next time.
    if (aside && !values_.empty() && !flush()) std::rename(aside->c_str(), path_.c_str());
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return storedInt(it->second).value_or(defaultValue);
}

int64_t UserDefault::getInteger64ForKey(const std::string& key, int64_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return storedInt64(it->second).value_or(defaultValue);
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
void UserDefault::setInteger64ForKey(const std::string& key, int64_t value) { values_[key] = Value(value); }
void UserDefault::setBoolForKey(const std::string& key, bool value) { values_[key] = Value(value); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { values_[key] = Value(value); }

bool UserDefault::hasKey(const std::string& key) const { return values_.count(key) != 0; }

bool UserDefault::flush() {
    if (!Director::getInstance()->getFileUtils().mayWriteAt(path_)) return false;
    if (FileUtils::isObstacle(path_)) {
        logWarning("stored settings %s is not a file; %s", path_.c_str(),
            movedAsideText(FileUtils::moveAside(path_, timeNow())).c_str());
    }
    const std::string xml = plist::toXml(Value(values_));
    if (!xml.empty() && FileUtils::writeFileAtomically(path_, xml)) return true;
    logWarning("stored settings not written to %s", path_.c_str());
    return false;
}

}  // namespace engine
