#include "DataManager.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

#include "SaveFields.h"
#include "Texts.h"
#include "TutorialStep.h"
#include "Utils.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Plist.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

std::unique_ptr<DataManager> DataManager::instance_;

const std::vector<StoryFile> DataManager::STORY_FILE_NAME = {
    {"_menu_tutorial00.plist", texts::kStoryTitles[0].zh},
    {"_menu_tutorial01.plist", texts::kStoryTitles[1].zh},
    {"_menu_00.plist", texts::kStoryTitles[2].zh},
    {"_menu_01.plist", texts::kStoryTitles[3].zh},
    {"_menu_02.plist", texts::kStoryTitles[4].zh},
    {"_menu_03.plist", texts::kStoryTitles[5].zh},
    {"_menu_04.plist", texts::kStoryTitles[6].zh},
    {"_menu_05.plist", texts::kStoryTitles[7].zh},
    {"_menu_06.plist", texts::kStoryTitles[8].zh},
    {"_menu_07.plist", texts::kStoryTitles[9].zh},
    {"_menu_08.plist", texts::kStoryTitles[10].zh},
    {"_event_00.plist", texts::kStoryTitles[11].zh},
    {"_event_01.plist", texts::kStoryTitles[12].zh},
    {"_event_02.plist", texts::kStoryTitles[13].zh},
    {"_event_03.plist", texts::kStoryTitles[14].zh},
    {"_event_04.plist", texts::kStoryTitles[15].zh},
    {"_event_05.plist", texts::kStoryTitles[16].zh},
    {"_event_06.plist", texts::kStoryTitles[17].zh},
    {"_event_07.plist", texts::kStoryTitles[18].zh},
    {"_event_08.plist", texts::kStoryTitles[19].zh},
    {"_event_09.plist", texts::kStoryTitles[20].zh},
    {"_event_10.plist", texts::kStoryTitles[21].zh},
    {"_event_11.plist", texts::kStoryTitles[22].zh},
    {"_robber.plist", texts::kStoryTitles[23].zh},
    {"_strike.plist", texts::kStoryTitles[24].zh},
};

namespace {

template <typename T>
bool inRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Turns a clock field into a number by printing and parsing it: "%Y%m%d" on 5 March 2024 prints
// "20240305" and gives 20240305, while "%H" at seven prints "07" and gives 7. A result too long
// for the buffer makes strftime return 0, and so does this.
int formattedClockField(const char* format) {
    int64_t now = engine::timeNow();
    std::tm local = engine::Director::getInstance()->getClock().localTime(now);
    char buf[16];
    if (std::strftime(buf, sizeof buf, format, &local) == 0) return 0;
    return std::atoi(buf);
}

// A missing key and a value of another type both give null, so callers need one test. The pointer
// leads into the map and lasts no longer than it does.
const ValueVector* arrayAt(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() != Value::Type::Vector) return nullptr;
    return &it->second.asValueVector();
}

std::optional<ValueMap> saveDictionary(std::optional<Value> root) {
    if (!root || root->getType() != Value::Type::Map) return std::nullopt;
    return std::move(root->asValueMap());
}

// The dictionary of a save file; nothing when the file does not read as one.
std::optional<ValueMap> readSaveFile(const engine::FileUtils& files, const std::string& path) {
    return saveDictionary(files.getValueFromFile(path, engine::ReadLimit::kSave));
}

// Whether a save file's bytes read as a save whose fields all read.
bool readsAsSave(const std::string& bytes) {
    const auto dict = saveDictionary(engine::plist::parse(bytes));
    return dict && SaveFields::readsCleanly(DataManager::saveFields(), *dict);
}

}  // namespace

DataManager* DataManager::getInstance() {
    // Plain new is needed because the constructor is private, out of reach of std::make_unique.
    if (!instance_) instance_.reset(new DataManager());
    return instance_.get();
}

// Pointers handed out by getInstance earlier dangle after this.
void DataManager::destroyInstance() { instance_.reset(); }

DataManager::DataManager() {
    engine::log("DataManager constractor");
    loadMasterData();
    engine::log("customer size %lu", static_cast<unsigned long>(customers_.size()));
}

int DataManager::today() const { return formattedClockField("%Y%m%d"); }
int DataManager::hour() const { return formattedClockField("%H"); }

std::string DataManager::savePath() const {
    // Joined without a separator, so the writable path has to end in one.
    return engine::Director::getInstance()->getFileUtils().getWritablePath() + kSaveFile;
}

void DataManager::save() {
    if (!getTutorialEndFlg()) return;
    engine::log("datamanager save!!!!!!!!!!!!!!!!!!");

    const std::string path = savePath();
    // A folder that is no longer the game's (moved or deleted while it ran): what stands at
    // its path now is left alone.
    saveFailedFlg_ = !engine::Director::getInstance()->getFileUtils().mayWriteAt(path) || !writeSave(path);
    if (!saveFailedFlg_) {
        engine::log("see the plist file at %s", path.c_str());
        saveFailureToldAt_.reset();
    } else {
        engine::logWarning("write plist file failed");
        tellSaveFailure();
    }
}

bool DataManager::writeSave(const std::string& path) {
    const std::string bytes = engine::plist::toXml(Value(SaveFields::write(saveFields(), *this, unknownSaveKeys_)));
    if (bytes.empty()) return false;
    auto& files = engine::Director::getInstance()->getFileUtils();
    // Only a file that still reads back cleanly may become the backup: one spoilt outside the
    // game must not push out the last good copy. The file this game wrote last reads cleanly
    // without a look, and when it already holds this state there is nothing to write.
    bool keepBackup = false;
    if (files.isFileExist(path)) {
        const auto current = engine::FileUtils::readRegularFile(path, engine::ReadLimit::kSave);
        const bool ours = current && lastWrittenSave_ && *current == *lastWrittenSave_;
        if (ours && bytes == *lastWrittenSave_) return true;
        if (ours || (current && readsAsSave(*current))) {
            keepBackup = true;
        } else {
            moveCorruptSaveAside(path);
        }
    } else if (engine::FileUtils::isObstacle(path)) {
        // A directory in its place would refuse every save from now on.
        moveCorruptSaveAside(path);
    }
    if (!files.writeFile(path, bytes, keepBackup)) return false;
    lastWrittenSave_ = bytes;
    return true;
}

// A failure after a save that worked is news; one that goes on is told again now and then,
// so a player who missed the notice hears of it before much is at stake.
void DataManager::tellSaveFailure() {
    if (!saveFailureHandler_) return;
    const int64_t now = engine::timeNow();
    const bool due = !saveFailureToldAt_ || now < *saveFailureToldAt_ ||
                     now - *saveFailureToldAt_ >= kSaveFailureRetellSeconds;
    if (due && saveFailureHandler_()) saveFailureToldAt_ = now;
}

const std::vector<std::string>& DataManager::gameFiles() {
    static const std::vector<std::string> names{kSaveFile, engine::FileUtils::backupPathFor(kSaveFile),
                                                "UserDefault.plist"};
    return names;
}

std::string DataManager::checkSaveFile(const std::string& path) {
    if (!engine::FileUtils::isReadableFile(path, engine::ReadLimit::kSave)) {
        if (errno == EFBIG) return "is larger than any save can be";
        return errno == EINVAL ? "is not a regular file" : "cannot be read";
    }
    auto dict = readSaveFile(engine::Director::getInstance()->getFileUtils(), path);
    if (!dict) return "is damaged: it does not read as a property list dictionary";
    if (!dict->count("_tutorialState") || !dict->count("_coinNum")) return "is not a save of this game";
    if (!SaveFields::readsCleanly(saveFields(), *dict)) return "is damaged: a field it needs does not read";
    return {};
}

// A failed move is only logged, and callers carry on as if it had worked.
void DataManager::moveCorruptSaveAside(const std::string& path) const {
    if (auto aside = engine::FileUtils::moveAside(path, engine::timeNow())) {
        engine::logWarning("save file %s unreadable; moved to %s", path.c_str(), aside->c_str());
    } else {
        engine::logWarning("save file %s unreadable and could not be moved aside", path.c_str());
    }
}

void DataManager::load() {
    engine::log("datamanager load=========================");
    // Whatever stands at the folder's path now is not this game's: the state in memory stays.
    if (!engine::Director::getInstance()->getFileUtils().mayWriteAt(savePath())) return;
    startDate_ = engine::timeNow();

    const size_t customers = customers_.size();
    charaNums_.assign(kCharaSlots, -1);
    showStoryDate_.assign(STORY_FILE_NAME.size(), 0);
    girlFlgs_.assign(kGirlCount, false);
    customerBook_.assign(customers, false);
    totalCustomerNums_.assign(customers, 0);
    areaNums_.assign(kAreaCount, 0);
    unknownSaveKeys_.clear();

    engine::FileUtils::removeStaleTemporaries(savePath());
    std::optional<ValueMap> read = readSave();
    if (!read || read->empty()) return;
    loadFromMap(*read);
}

void DataManager::loadFromMap(const ValueMap& dict) {
    if (const ValueVector* dates = arrayAt(dict, "_showStoryDate")) {
        for (size_t i = 0; i < dates->size() && i < showStoryDate_.size(); ++i)
            engine::log("story:w %d", static_cast<int>(i));
    }
    const SaveFields fields(saveFields(), dict, getCustomerNum());
    unknownSaveKeys_ = fields.unknownKeys();
    fields.readInto(*this);
    tutorialState_ = tutorial_steps::stateFromSave(tutorialState_);
    holdTimesToNow();
}

// The first of the file and its backup that reads cleanly. One that does not is moved aside
// for rescue, so that no later save can make it the backup; when neither reads cleanly, what
// does read of a damaged one is played rather than nothing.
std::optional<ValueMap> DataManager::readSave() const {
    auto& files = engine::Director::getInstance()->getFileUtils();
    const std::string path = savePath();
    std::optional<ValueMap> damaged;
    for (const std::string& candidate : {path, engine::FileUtils::backupPathFor(path)}) {
        if (!files.isFileExist(candidate)) continue;
        std::optional<ValueMap> read = readSaveFile(files, candidate);
        if (read && SaveFields::readsCleanly(saveFields(), *read)) {
            if (candidate != path) engine::logWarning("save file %s missing or unreadable; read the backup %s", path.c_str(), candidate.c_str());
            return read;
        }
        moveCorruptSaveAside(candidate);
        if (read && !damaged) damaged = std::move(read);
    }
    if (damaged) engine::log("no save file reads cleanly; playing what reads of the damaged one");
    return damaged;
}

// An unknown area reads as level 0, the same as one not yet opened.
int DataManager::getAreaNum(int area) const { return inRange(areaNums_, area) ? areaNums_[area] : 0; }

void DataManager::setAreaNum(int area, int level) {
    // The level is stored as given; staying within kMaxAreaLevel is up to the caller.
    if (inRange(areaNums_, area)) areaNums_[area] = level;
}

int64_t DataManager::getShowStoryDate(int story) const {
    return inRange(showStoryDate_, story) ? showStoryDate_[story] : 0;
}

void DataManager::setShowStoryDate(int story) {
    if (!inRange(showStoryDate_, story)) return;  // an unknown scenario has no story entry
    // Zero means not shown yet. The first showing is the one kept, so replaying a story leaves its
    // date alone.
    if (showStoryDate_[story] > 0) return;
    engine::log("setshowstorydate %d", today());
    showStoryDate_[story] = engine::timeNow();
}

std::string DataManager::getFormatTotalClaimNum() const { return Utils::formatNumber(totalClaimNum_); }

// Taken from the first showing of story 0, the opening tutorial, and not from startDate_.
std::string DataManager::getStartDate() const { return Utils::intToDate(getShowStoryDate(0)); }
