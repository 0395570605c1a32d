#include "SaveFields.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

#include "DataManager.h"
#include "engine/Log.h"

using engine::Value;
using Range = SaveField::OutOfRange;

namespace {

using DM = DataManager;
constexpr int64_t kTimes = DM::kLatestTime;
constexpr int64_t kCounts = DM::kMaxCount;

// Required: the money and the progress a player must never lose to one spoilt value: coins
// on hand, the deposit, the dish levels, the tutorial's end and the girl's level. A save in
// which one of them does not read is damaged as a whole (its backup is played instead).
// Everything else is optional: records, counters, the shop's moment-to-moment state.
const std::vector<SaveField> kTable = {
    {"_coinNum", SaveKind::Amount, true},
    {"_totalCoinNum", SaveKind::Amount, false},
    {"_maxCoinNum", SaveKind::Amount, false},
    {"_deposit", SaveKind::Amount, true},
    {"_totalSalary", SaveKind::Amount, false},
    {"_salary", SaveKind::AmountList, false, 0, DM::kMaxSalaries},
    {"_goalNum", SaveKind::Integer, false, 0, DM::kLargestNorma - 1},
    {"_charaNums", SaveKind::IntegerList, false, -1, SaveField::kBelowCustomerCount, Range::Ignore},
    {"_customerBook", SaveKind::FlagList, false},
    {"_totalCustomerNums", SaveKind::IntegerList, false, 0, kCounts},
    {"_areaNums", SaveKind::IntegerList, true, 0, DM::kMaxAreaLevel},
    {"_lastSpawnTime", SaveKind::Integer, false, 0, kTimes},
    {"_lastClaimTime", SaveKind::Integer, false, 0, kTimes},
    {"_totalClaimNum", SaveKind::Integer, false, 0, kCounts},
    {"_showStoryDate", SaveKind::IntegerList, false, 0, kTimes},
    {"_tutorialState", SaveKind::Integer, true, 0, kCounts},
    {"_startNum", SaveKind::Integer, false, 0, kCounts},
    {"_spStartNum", SaveKind::Integer, false, 0, kCounts},
    {"_startDate", SaveKind::Integer, false, 0, kTimes},
    {"_girlId", SaveKind::Integer, false, 0, DM::kGirlCount - 1, Range::Ignore},
    // One past the last level: where the girl screen leaves it after the last level-up.
    {"_girlLv", SaveKind::Integer, true, 0, DM::kGirlCount},
    {"_intimacy", SaveKind::Integer, false, 0, kCounts},
    {"_girlFlgs", SaveKind::FlagList, false},
    {"_couponNum", SaveKind::Integer, false, 0, DM::kMaxCoupons},
    {"_itemGetDate", SaveKind::Integer, false, INT_MIN, INT_MAX},
    {"_showVideoTime", SaveKind::Integer, false, 0, kTimes},
    {"_goodAdTime", SaveKind::Integer, false, 0, kTimes},
    {"_reviewNo", SaveKind::Integer, false, INT_MIN, INT_MAX},
    {"_reviewVersion", SaveKind::Integer, false, INT_MIN, INT_MAX},
    {"_popupVersion", SaveKind::Integer, false, INT_MIN, INT_MAX},
};

// The kinds as save() writes them; nothing is guessed from another kind.
std::optional<int64_t> integerOf(const Value& v) {
    if (v.getType() != Value::Type::Integer) return std::nullopt;
    return v.asInt64();
}

std::optional<bool> flagOf(const Value& v) {
    if (v.getType() != Value::Type::Boolean) return std::nullopt;
    return v.asBool();
}

// Decimal text (an integer is exact as well); never a real, and never longer than any play
// can reach.
std::optional<Money> moneyOf(const Value& v) {
    if (v.getType() == Value::Type::Integer) return Money(v.asInt64());
    if (v.getType() != Value::Type::String) return std::nullopt;
    const std::string text = v.asString();
    const size_t digits = text.size() - (!text.empty() && text.front() == '-' ? 1 : 0);
    if (digits > money::kMaxSavedDigits) return std::nullopt;
    return money::fromText(text);
}

template <typename Parse>
bool allEntriesRead(const Value& v, Parse parse) {
    if (v.getType() != Value::Type::Vector) return false;
    const auto& entries = v.asValueVector();
    return std::all_of(entries.begin(), entries.end(), [&](const Value& e) { return parse(e).has_value(); });
}

bool reads(SaveKind kind, const Value& v) {
    switch (kind) {
    case SaveKind::Amount: return moneyOf(v).has_value();
    case SaveKind::Integer: return integerOf(v).has_value();
    case SaveKind::AmountList: return allEntriesRead(v, moneyOf);
    case SaveKind::IntegerList: return allEntriesRead(v, integerOf);
    case SaveKind::FlagList: return allEntriesRead(v, flagOf);
    }
    return false;
}

std::string entryName(std::string_view key, size_t index) {
    return std::string(key) + "[" + std::to_string(index) + "]";
}

void logUnread(const std::string& name) { engine::logWarning("save key %s does not read; left as it was", name.c_str()); }

std::optional<int64_t> parse(const Value& v, int64_t*) { return integerOf(v); }
std::optional<int64_t> parse(const Value& v, int*) { return integerOf(v); }
std::optional<bool> parse(const Value& v, bool*) { return flagOf(v); }

}  // namespace

const std::vector<SaveField>& SaveFields::table() { return kTable; }

const SaveField& SaveFields::field(std::string_view key) {
    auto it = std::find_if(kTable.begin(), kTable.end(), [&](const SaveField& f) { return f.key == key; });
    if (it == kTable.end()) std::abort();  // a key the table does not describe: a fault of the code
    return *it;
}

bool SaveFields::readsCleanly(const engine::ValueMap& save) {
    bool clean = true;
    for (const auto& f : kTable) {
        if (!f.required) continue;
        auto it = save.find(std::string(f.key));
        if (it == save.end() || reads(f.kind, it->second)) continue;
        engine::logWarning("save key %.*s does not read: the save is damaged", static_cast<int>(f.key.size()), f.key.data());
        clean = false;
    }
    return clean;
}

const Value* SaveFields::valueOf(const SaveField& f) const {
    auto it = save_.find(std::string(f.key));
    return it == save_.end() ? nullptr : &it->second;
}

const engine::ValueVector* SaveFields::entriesOf(const SaveField& f) const {
    const Value* v = valueOf(f);
    if (!v) return nullptr;
    if (v->getType() != Value::Type::Vector) {
        logUnread(std::string(f.key));
        return nullptr;
    }
    return &v->asValueVector();
}

bool SaveFields::held(const SaveField& f, const std::string& name, int64_t& value) const {
    const int64_t max = f.max == SaveField::kBelowCustomerCount ? customerCount_ - 1 : f.max;
    if (value >= f.min && value <= max) return true;
    if (f.outOfRange == Range::Ignore) {
        engine::log("save key %s: %lld is out of range; ignored", name.c_str(), static_cast<long long>(value));
        return false;
    }
    const int64_t nearest = std::clamp(value, f.min, max);
    engine::log("save key %s: %lld is out of range; held at %lld", name.c_str(), static_cast<long long>(value),
                static_cast<long long>(nearest));
    value = nearest;
    return true;
}

void SaveFields::read(std::string_view key, int64_t& out) const {
    const SaveField& f = field(key);
    const Value* v = valueOf(f);
    if (!v) return;
    auto value = integerOf(*v);
    if (!value) return logUnread(std::string(key));
    if (held(f, std::string(key), *value)) out = *value;
}

void SaveFields::read(std::string_view key, int& out) const {
    int64_t wide = out;
    read(key, wide);
    out = static_cast<int>(wide);  // the table keeps every int field within int
}

void SaveFields::read(std::string_view key, Money& out) const {
    const Value* v = valueOf(field(key));
    if (!v) return;
    if (auto amount = moneyOf(*v)) {
        out = *amount;
    } else {
        logUnread(std::string(key));
    }
}

template <typename T>
void SaveFields::readEntries(std::string_view key, std::vector<T>& list) const {
    const SaveField& f = field(key);
    const engine::ValueVector* entries = entriesOf(f);
    if (!entries) return;
    for (size_t i = 0; i < entries->size() && i < list.size(); ++i) {
        auto value = parse((*entries)[i], static_cast<T*>(nullptr));
        if (!value) {
            logUnread(entryName(key, i));
        } else if constexpr (std::is_same_v<T, bool>) {
            list[i] = *value;
        } else {
            int64_t wide = *value;
            if (held(f, entryName(key, i), wide)) list[i] = static_cast<T>(wide);
        }
    }
}

void SaveFields::read(std::string_view key, std::vector<int>& list) const { readEntries(key, list); }
void SaveFields::read(std::string_view key, std::vector<int64_t>& list) const { readEntries(key, list); }
void SaveFields::read(std::string_view key, std::vector<bool>& list) const { readEntries(key, list); }

void SaveFields::read(std::string_view key, std::vector<Money>& list) const {
    const SaveField& f = field(key);
    const engine::ValueVector* entries = entriesOf(f);
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i) {
        if (list.size() >= static_cast<size_t>(f.max)) {
            engine::log("save key %s: %zu entries; kept the first %lld", std::string(key).c_str(), entries->size(),
                        static_cast<long long>(f.max));
            return;
        }
        if (auto amount = moneyOf((*entries)[i])) {
            list.push_back(*amount);
        } else {
            logUnread(entryName(key, i));
        }
    }
}
