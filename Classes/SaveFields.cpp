#include "SaveFields.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "DataManager.h"
#include "engine/Log.h"
#include "engine/Plist.h"

using engine::Value;
using Range = SaveField::OutOfRange;

namespace {

using DM = DataManager;
constexpr int64_t kTimes = DM::kLatestTime;
constexpr int64_t kCounts = DM::kMaxCount;
constexpr bool kRequired = true;
constexpr bool kOptional = false;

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

// How save() writes each kind: money as decimal text, numbers and flags as themselves.
Value toValue(const Money& amount) { return Value(money::toText(amount)); }
Value toValue(int number) { return Value(number); }
Value toValue(int64_t number) { return Value(number); }
Value toValue(bool flag) { return Value(flag); }

template <typename T>
Value toValue(const std::vector<T>& list) {
    engine::ValueVector entries;
    entries.reserve(list.size());
    for (const auto& entry : list) entries.push_back(toValue(static_cast<const T&>(entry)));
    return Value(std::move(entries));
}

bool holdsNull(const Value& v) {
    switch (v.getType()) {
    case Value::Type::Null: return true;
    case Value::Type::Vector: return std::any_of(v.asValueVector().begin(), v.asValueVector().end(), holdsNull);
    case Value::Type::Map:
        return std::any_of(v.asValueMap().begin(), v.asValueMap().end(), [](const auto& e) { return holdsNull(e.second); });
    default: return false;
    }
}

}  // namespace

// Required: the money and the progress a player must never lose to one spoilt value: coins
// on hand, the deposit, the dish levels, the tutorial's end and the girl's level. A save in
// which one of them does not read is damaged as a whole (its backup is played instead).
// Everything else is optional: records, counters, the shop's moment-to-moment state.
std::span<const SaveField> SaveFields::table() {
    static constexpr SaveField kTable[] = {
        {"_coinNum", &DM::coinNum_, kRequired},
        {"_totalCoinNum", &DM::totalCoinNum_, kOptional},
        {"_maxCoinNum", &DM::maxCoinNum_, kOptional},
        {"_deposit", &DM::deposit_, kRequired},
        {"_totalSalary", &DM::totalSalary_, kOptional},
        {"_salary", &DM::salary_, kOptional, 0, DM::kMaxSalaries},
        {"_goalNum", &DM::goalNum_, kOptional, 0, DM::kLargestNorma - 1},
        {"_charaNums", &DM::charaNums_, kOptional, -1, SaveField::kBelowCustomerCount, Range::Ignore},
        {"_customerBook", &DM::customerBook_, kOptional},
        {"_totalCustomerNums", &DM::totalCustomerNums_, kOptional, 0, kCounts},
        {"_areaNums", &DM::areaNums_, kRequired, 0, DM::kMaxAreaLevel},
        {"_lastSpawnTime", &DM::lastSpawnTime_, kOptional, 0, kTimes},
        {"_lastClaimTime", &DM::lastClaimTime_, kOptional, 0, kTimes},
        {"_totalClaimNum", &DM::totalClaimNum_, kOptional, 0, kCounts},
        {"_showStoryDate", &DM::showStoryDate_, kOptional, 0, kTimes},
        {"_tutorialState", &DM::tutorialState_, kRequired, 0, kCounts},
        {"_startNum", &DM::startNum_, kOptional, 0, kCounts},
        {"_spStartNum", &DM::spStartNum_, kOptional, 0, kCounts},
        {"_startDate", &DM::startDate_, kOptional, 0, kTimes},
        {"_girlId", &DM::girlId_, kOptional, 0, DM::kGirlCount - 1, Range::Ignore},
        // One past the last level: where the girl screen leaves it after the last level-up.
        {"_girlLv", &DM::girlLv_, kRequired, 0, DM::kGirlCount},
        {"_intimacy", &DM::intimacy_, kOptional, 0, kCounts},
        {"_girlFlgs", &DM::girlFlgs_, kOptional},
        {"_couponNum", &DM::couponNum_, kOptional, 0, DM::kMaxCoupons},
        {"_itemGetDate", &DM::itemGetDate_, kOptional, INT_MIN, INT_MAX},
        {"_showVideoTime", &DM::showVideoTime_, kOptional, 0, kTimes},
        {"_goodAdTime", &DM::goodAdTime_, kOptional, 0, kTimes},
        {"_reviewNo", &DM::reviewNo_, kOptional, INT_MIN, INT_MAX},
        {"_reviewVersion", &DM::reviewVersion_, kOptional, INT_MIN, INT_MAX},
        {"_popupVersion", &DM::popupVersion_, kOptional, INT_MIN, INT_MAX},
    };
    return kTable;
}

const SaveField& SaveFields::field(std::string_view key) {
    const auto fields = table();
    auto it = std::find_if(fields.begin(), fields.end(), [&](const SaveField& f) { return f.key == key; });
    if (it == fields.end()) std::abort();  // a key the table does not describe: a fault of the code
    return *it;
}

bool SaveFields::isKnown(std::string_view key) {
    const auto fields = table();
    return std::any_of(fields.begin(), fields.end(), [&](const SaveField& f) { return f.key == key; });
}

engine::ValueMap SaveFields::write(const DataManager& data) {
    engine::ValueMap save = data.unknownSaveKeys_;
    for (const auto& f : table())
        save.insert_or_assign(std::string(f.key),
                              std::visit([&](auto DM::*member) { return toValue(data.*member); }, f.member));
    return save;
}

void SaveFields::keepUnknownKeys(DataManager& data) const {
    data.unknownSaveKeys_.clear();
    for (const auto& [key, value] : save_) {
        if (isKnown(key)) continue;
        // Kept only when it writes back as it was read: a value the writer refuses would fail
        // every save, and a null (an integer beyond 64 bits) would be left out unseen.
        if (holdsNull(value) || engine::plist::toXml(Value(engine::ValueMap{{key, value}})).empty()) {
            engine::logWarning("save key %s is not known to this game and cannot be written back; dropped", key.c_str());
            continue;
        }
        engine::log("save key %s is not known to this game; kept as it is", key.c_str());
        data.unknownSaveKeys_.emplace(key, value);
    }
}

void SaveFields::readInto(DataManager& data) const {
    keepUnknownKeys(data);
    for (const auto& f : table()) {
        std::visit(
            [&](auto DM::*m) {
                auto& member = data.*m;
                if constexpr (std::is_same_v<std::remove_reference_t<decltype(member)>, std::vector<Money>>) member.clear();
                readField(f, member);
            },
            f.member);
    }
}

bool SaveFields::readsCleanly(const engine::ValueMap& save) {
    bool clean = true;
    for (const auto& f : table()) {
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

void SaveFields::readField(const SaveField& f, int64_t& out) const {
    const Value* v = valueOf(f);
    if (!v) return;
    auto value = integerOf(*v);
    if (!value) return logUnread(std::string(f.key));
    if (held(f, std::string(f.key), *value)) out = *value;
}

void SaveFields::readField(const SaveField& f, int& out) const {
    int64_t wide = out;
    readField(f, wide);
    out = static_cast<int>(wide);  // the table keeps every int field within int
}

void SaveFields::readField(const SaveField& f, Money& out) const {
    const Value* v = valueOf(f);
    if (!v) return;
    if (auto amount = moneyOf(*v)) {
        out = *amount;
    } else {
        logUnread(std::string(f.key));
    }
}

template <typename T>
void SaveFields::readField(const SaveField& f, std::vector<T>& list) const {
    const engine::ValueVector* entries = entriesOf(f);
    if (!entries) return;
    for (size_t i = 0; i < entries->size() && i < list.size(); ++i) {
        auto value = parse((*entries)[i], static_cast<T*>(nullptr));
        if (!value) {
            logUnread(entryName(f.key, i));
        } else if constexpr (std::is_same_v<T, bool>) {
            list[i] = *value;
        } else {
            int64_t wide = *value;
            if (held(f, entryName(f.key, i), wide)) list[i] = static_cast<T>(wide);
        }
    }
}

void SaveFields::readField(const SaveField& f, std::vector<Money>& list) const {
    const engine::ValueVector* entries = entriesOf(f);
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i) {
        if (list.size() >= static_cast<size_t>(f.max)) {
            engine::log("save key %s: %zu entries; kept the first %lld", std::string(f.key).c_str(), entries->size(),
                        static_cast<long long>(f.max));
            return;
        }
        if (auto amount = moneyOf((*entries)[i])) {
            list.push_back(*amount);
        } else {
            logUnread(entryName(f.key, i));
        }
    }
}

void SaveFields::read(std::string_view key, int& out) const { readField(field(key), out); }
void SaveFields::read(std::string_view key, int64_t& out) const { readField(field(key), out); }
void SaveFields::read(std::string_view key, Money& out) const { readField(field(key), out); }
void SaveFields::read(std::string_view key, std::vector<int>& list) const { readField(field(key), list); }
void SaveFields::read(std::string_view key, std::vector<int64_t>& list) const { readField(field(key), list); }
void SaveFields::read(std::string_view key, std::vector<bool>& list) const { readField(field(key), list); }
void SaveFields::read(std::string_view key, std::vector<Money>& list) const { readField(field(key), list); }
