// The master data: customers, dishes, store looks, presents, girls and the story table.
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "DataManager.h"
#include "Texts.h"
#include "Utils.h"
#include "engine/Director.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

using KeySpec = std::initializer_list<std::pair<const char*, Value::Type>>;

// Each table pairs the keys an entry should carry with the type each should hold. checkEntry only
// warns against them: a key added here changes the log, not what the accessors return.
const KeySpec kCustomerKeys{{"name", Value::Type::String},
                            {"detail", Value::Type::String},
                            {"rare", Value::Type::Integer},
                            {"area", Value::Type::Integer},
                            {"collabo", Value::Type::String}};
const KeySpec kAreaKeys{{"name", Value::Type::String},      {"detail", Value::Type::String},
                        {"undeveloped", Value::Type::String}, {"suffix", Value::Type::String},
                        {"unitprice", Value::Type::Integer},  {"initcost", Value::Type::Integer}};
const KeySpec kStoreKeys{{"name", Value::Type::String}, {"detail", Value::Type::String}};
const KeySpec kPresentKeys{{"name", Value::Type::String}, {"price", Value::Type::Integer}, {"up", Value::Type::Integer}};
// The four array keys are the kinds of talk that checkGirl walks and pickTalk draws from, so a new
// kind has to be added here and in checkGirl's list.
const KeySpec kGirlKeys{{"name", Value::Type::String},   {"book_text", Value::Type::String},
                        {"default", Value::Type::Vector}, {"start", Value::Type::Vector},
                        {"present", Value::Type::Vector}, {"end", Value::Type::Vector}};
const KeySpec kTalkKeys{{"text", Value::Type::String}, {"voice", Value::Type::String}, {"face", Value::Type::Integer}};

const char* typeName(Value::Type type) {
    switch (type) {
        case Value::Type::Integer: return "integer";
        case Value::Type::String: return "string";
        case Value::Type::Vector: return "array";
        case Value::Type::Map: return "dictionary";
        default: return "value";
    }
}

// Entries lacking a key are reported once, when read; the accessors then give "" or 0.
void checkEntry(const Value& entry, const std::string& file, const std::string& where, const KeySpec& keys) {
    if (entry.getType() != Value::Type::Map) {
        engine::logWarning("master data %s: %s is not a dictionary", file.c_str(), where.c_str());
        return;
    }
    const ValueMap& map = entry.asValueMap();
    for (const auto& [key, type] : keys) {
        auto it = map.find(key);
        if (it == map.end()) {
            engine::logWarning("master data %s: %s lacks \"%s\"", file.c_str(), where.c_str(), key);
        } else if (it->second.getType() != type) {
            engine::logWarning("master data %s: %s has \"%s\" that is not a %s", file.c_str(), where.c_str(), key,
                        typeName(type));
        }
    }
}

void checkTable(const ValueVector& table, const std::string& file, const KeySpec& keys) {
    if (table.empty()) engine::logWarning("master data %s: no entries", file.c_str());
    // The number in the warning is the index the accessors take: "entry 3" of customer.plist is
    // what getCustomerName(3) reads.
    for (size_t i = 0; i < table.size(); ++i) checkEntry(table[i], file, "entry " + std::to_string(i), keys);
}

void checkGirl(const ValueMap& girl, const std::string& file) {
    checkEntry(Value(girl), file, "girl", kGirlKeys);
    for (const char* kind : {"default", "start", "present", "end"}) {
        auto it = girl.find(kind);
        // checkEntry has already reported an absent kind through kGirlKeys, so it is skipped here
        // without a second warning.
        if (it == girl.end()) continue;
        const ValueVector& talks = it->second.asValueVector();
        if (talks.empty()) engine::logWarning("master data %s: no \"%s\" talks", file.c_str(), kind);
        for (size_t i = 0; i < talks.size(); ++i)
            checkEntry(talks[i], file, std::string(kind) + " talk " + std::to_string(i), kTalkKeys);
    }
}

// Being static, the map outlives the call, so entryAt can hand out a reference to it for an index
// that has no entry.
const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

// Turns any index into an entry: in a table of 5, indexes 0 to 4 give their entries, while -1 and
// 5 give the empty map, which textOf reads as "" and intOf as 0. The reference points into the
// table, so it must not be kept across a reload.
const ValueMap& entryAt(const ValueVector& table, int index) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return emptyMap();
    return table[index].asValueMap();
}

std::string textOf(const ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : it->second.asString();
}

// A missing key reads the same as a stored 0; isLockCustomer, for one, then looks at area 0.
int intOf(const ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? 0 : it->second.asInt();
}

// The search text is a backslash followed by the letter n, two characters as typed in a plist, and
// becomes one real line break. The parameter is a copy, so the stored master data keeps its form.
std::string withLineBreaks(std::string text) {
    Utils::strReplace(text, "\\n", "\n");
    return text;
}

// Pads the number to two digits: girl 3 gives "girlplist/_girl03.plist". Even the longest int does
// not fill the 64 characters.
std::string girlFile(int girl) {
    char name[64];
    std::snprintf(name, sizeof name, "girlplist/_girl%02d.plist", girl);
    return name;
}

// Asks for the file and checks it on each call, keeping nothing itself, so a file with gaps
// repeats its warnings each time.
ValueMap readGirl(int girl) {
    std::string file = girlFile(girl);
    ValueMap map = engine::Director::getInstance()->getFileUtils().getValueMapFromFile(file);
    checkGirl(map, file);
    return map;
}

const ValueVector& storeList(const ValueMap& store, const char* key) {
    static const ValueVector empty;
    auto it = store.find(key);
    return it == store.end() ? empty : it->second.asValueVector();
}

}  // namespace

// Fills the tables that the index accessors below read, so it has to run before them; until the
// first load they answer "" or 0. The girl's file is not read here: loadGirlConfig does that.
void DataManager::loadMasterData() {
    auto& files = engine::Director::getInstance()->getFileUtils();
    customers_ = files.getValueVectorFromFile("customer.plist");
    checkTable(customers_, "customer.plist", kCustomerKeys);
    areas_ = files.getValueVectorFromFile("area.plist");
    checkTable(areas_, "area.plist", kAreaKeys);
    store_ = files.getValueMapFromFile("store.plist");
    for (const char* key : {"scenery", "interior"}) checkTable(storeList(store_, key), std::string("store.plist ") + key, kStoreKeys);
    presents_ = files.getValueVectorFromFile("_presents.plist");
    checkTable(presents_, "_presents.plist", kPresentKeys);
}

const ValueMap& DataManager::customerEntry(int customer) const { return entryAt(customers_, customer); }
const ValueMap& DataManager::areaEntry(int area) const { return entryAt(areas_, area); }

std::string DataManager::getCustomerName(int customer) const {
    return withLineBreaks(textOf(customerEntry(customer), "name"));
}
std::string DataManager::getCustomerDetail(int customer) const {
    return withLineBreaks(textOf(customerEntry(customer), "detail"));
}
int DataManager::getCustomerRarity(int customer) const { return intOf(customerEntry(customer), "rare"); }
std::string DataManager::getCustomerUrlScheme(int customer) const { return textOf(customerEntry(customer), "collabo"); }
// Reuses the "collabo" text as the package id; where that is empty, the result ends right after
// "id=".
std::string DataManager::getCustomerStoreUrl(int customer) const {
    return "market://details?id=" + getCustomerUrlScheme(customer);
}

bool DataManager::isOpenCustomer(int customer) const {
    return customer >= 0 && static_cast<size_t>(customer) < customerBook_.size() && customerBook_[customer];
}

int DataManager::getOpenCustomerNum() const {
    int n = 0;
    for (bool open : customerBook_) n += open ? 1 : 0;
    return n;
}

// An entry without "area", or a customer index out of range, falls to area 0 by way of intOf, and
// is then locked just when that area's number is 0.
bool DataManager::isLockCustomer(int customer) const {
    return getAreaNum(intOf(customerEntry(customer), "area")) == 0;
}

std::string DataManager::getAreaName(int area) const { return textOf(areaEntry(area), "name"); }
std::string DataManager::getAreaDetail(int area) const { return withLineBreaks(textOf(areaEntry(area), "detail")); }
std::string DataManager::getAreaUndevelopedDetail(int area) const {
    return withLineBreaks(textOf(areaEntry(area), "undeveloped"));
}
std::string DataManager::getAreaSuffix(int area) const { return textOf(areaEntry(area), "suffix"); }

std::string DataManager::getSceneryName(int scenery) const {
    return textOf(entryAt(storeList(store_, "scenery"), scenery), "name");
}
std::string DataManager::getSceneryDetail(int scenery) const {
    return textOf(entryAt(storeList(store_, "scenery"), scenery), "detail");
}
std::string DataManager::getInteriorName(int interior) const {
    return textOf(entryAt(storeList(store_, "interior"), interior), "name");
}
std::string DataManager::getInteriorDetail(int interior) const {
    return textOf(entryAt(storeList(store_, "interior"), interior), "detail");
}

Present DataManager::getPresent(int present) const {
    const ValueMap& entry = entryAt(presents_, present);
    return Present{textOf(entry, "name"), intOf(entry, "price"), intOf(entry, "up")};
}

// girl_ must follow girlId_: the talks and the name without an argument come from girl_, so a
// change of girlId_ needs this call after it, as changeGirl does.
void DataManager::loadGirlConfig() {
    std::string file = girlFile(girlId_);
    engine::log("path %s", file.c_str());
    girl_ = readGirl(girlId_);
}

std::string DataManager::getGirlName() const { return textOf(girl_, "name"); }
std::string DataManager::getGirlName(int girl) const { return textOf(readGirl(girl), "name"); }
std::string DataManager::getGirlBookText(int girl) const { return textOf(readGirl(girl), "book_text"); }

Talk DataManager::pickTalk(const char* kind) const {
    auto it = girl_.find(kind);
    if (it == girl_.end() || it->second.asValueVector().empty()) {
        engine::log("girl %d has no \"%s\" talk", girlId_, kind);
        return Talk{};
    }
    const ValueVector talks = it->second.asValueVector();
    // The remainder keeps the index in range, 0 to 3 for 4 talks. The test for an empty list above
    // has to come first, or this would divide by zero.
    const ValueMap& talk = talks[engine::randomInt() % talks.size()].asValueMap();
    return Talk{withLineBreaks(textOf(talk, "text")), intOf(talk, "face"), textOf(talk, "voice")};
}

// More than a getter: the first talk with an unmet girl comes from "start" and sets her flag,
// which isOpenedGirl and changeGirl read as met. Later calls draw from "default", as does an id
// outside girlFlgs_.
Talk DataManager::getGirlDefaultTalk() {
    const char* kind = "default";
    if (girlId_ >= 0 && static_cast<size_t>(girlId_) < girlFlgs_.size() && !girlFlgs_[girlId_]) {
        kind = "start";
        girlFlgs_[girlId_] = true;
    }
    return pickTalk(kind);
}

Talk DataManager::getGirlPresentTalk() const { return pickTalk("present"); }
Talk DataManager::getGirlEndTalk() const { return pickTalk("end"); }

// The range comes from STORY_FILE_NAME but the title from kStoryTitles, so both tables must keep
// the same length and order.
std::string DataManager::getStoryName(int story) const {
    if (story < 0 || static_cast<size_t>(story) >= STORY_FILE_NAME.size()) return {};
    return tr(texts::kStoryTitles[story]);
}

std::string DataManager::getStoryFileName(int story) const {
    if (story < 0 || static_cast<size_t>(story) >= STORY_FILE_NAME.size()) return {};
    return "claimplist/" + STORY_FILE_NAME[story].file;
}

// The inverse of getStoryFileName, so the path must include the "claimplist/" folder. The path
// built for story 2 gives 2 back, unless an earlier entry names the same file, since the first
// match wins; an unknown path gives -1.
int DataManager::getStoryKey(const std::string& path) const {
    for (size_t i = 0; i < STORY_FILE_NAME.size(); ++i) {
        engine::log("story diff %s %s", STORY_FILE_NAME[i].file.c_str(), path.c_str());
        if ("claimplist/" + STORY_FILE_NAME[i].file == path) return static_cast<int>(i);
    }
    return -1;
}
