/*
 * Turns a data object's members into save values and back, driven by one table of fields. Reading
 * goes from a key to its table entry, from there to the saved value, through a parser for exactly
 * one kind and, for integers, through a range check before the member is assigned. A value that
 * fails on the way is logged and not assigned. The object holds only views of the table and the
 * save, so both must outlive it. readsCleanly() needs no such object and can judge a save before
 * anything is read into the data.
 */
#include "SaveFields.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/Log.h"
#include "engine/Plist.h"

using engine::Value;
using Range = SaveField::OutOfRange;

namespace {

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
    // A leading minus is not a digit, so "-123" counts as 3. The length is checked before parsing,
    // so overlong text never reaches money::fromText.
    const size_t digits = text.size() - (!text.empty() && text.front() == '-' ? 1 : 0);
    if (digits > money::kMaxSavedDigits) return std::nullopt;
    return money::fromText(text);
}

// An empty list passes, since no entry in it fails; a value that is not a list at all does not.
template <typename Parse>
bool allEntriesRead(const Value& v, Parse parse) {
    if (v.getType() != Value::Type::Vector) return false;
    const auto& entries = v.asValueVector();
    return std::all_of(entries.begin(), entries.end(), [&](const Value& e) { return parse(e).has_value(); });
}

// Looks at kinds only, not ranges: a number outside its field's range still counts as reading,
// because held() deals with it later.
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

// The unused pointer only selects the overload by the list's entry type. An int entry is parsed at
// 64 bits too, so that held() sees the whole number before it is narrowed.
std::optional<int64_t> parse(const Value& v, int64_t*) { return integerOf(v); }
std::optional<int64_t> parse(const Value& v, int*) { return integerOf(v); }
std::optional<bool> parse(const Value& v, bool*) { return flagOf(v); }

}  // namespace

const SaveField& SaveFields::field(std::string_view key) const {
    auto it = std::find_if(table_.begin(), table_.end(), [&](const SaveField& f) { return f.key == key; });
    if (it == table_.end()) std::abort();  // a key the table does not describe: a fault of the code
    return *it;
}

Value SaveFields::toValue(const Money& amount) { return Value(money::toText(amount)); }
Value SaveFields::toValue(int number) { return Value(number); }
Value SaveFields::toValue(int64_t number) { return Value(number); }

namespace {

template <typename T>
Value listValue(const std::vector<T>& list) {
    engine::ValueVector entries;
    entries.reserve(list.size());
    for (const auto& entry : list) {
        // Without this branch a bool would be promoted to int, take toValue(int) and be saved as
        // an Integer, which flagOf() refuses on reading back.
        if constexpr (std::is_same_v<T, bool>) {
            entries.push_back(Value(static_cast<bool>(entry)));
        } else {
            entries.push_back(SaveFields::toValue(entry));
        }
    }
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

Value SaveFields::toValue(const std::vector<Money>& list) { return listValue(list); }
Value SaveFields::toValue(const std::vector<int>& list) { return listValue(list); }
Value SaveFields::toValue(const std::vector<int64_t>& list) { return listValue(list); }
Value SaveFields::toValue(const std::vector<bool>& list) { return listValue(list); }

bool SaveFields::isKnown(Table table, std::string_view key) {
    return std::any_of(table.begin(), table.end(), [&](const SaveField& f) { return f.key == key; });
}

engine::ValueMap SaveFields::unknownKeys() const {
    engine::ValueMap kept;
    for (const auto& [key, value] : save_) {
        if (isKnown(table_, key)) continue;
        // Kept only when it writes back as it was read: a value the writer refuses would fail
        // every save, and a null (an integer beyond 64 bits) would be left out unseen.
        if (holdsNull(value) || engine::plist::toXml(Value(engine::ValueMap{{key, value}})).empty()) {
            engine::logWarning("save key %s is not known to this game and cannot be written back; dropped", key.c_str());
            continue;
        }
        engine::log("save key %s is not known to this game; kept as it is", key.c_str());
        kept.emplace(key, value);
    }
    return kept;
}

bool SaveFields::readsCleanly(Table table, const engine::ValueMap& save) {
    bool clean = true;
    for (const auto& f : table) {
        if (!f.required) continue;
        auto it = save.find(std::string(f.key));
        if (it == save.end() || reads(f.kind, it->second)) continue;
        engine::logWarning("save key %.*s does not read: the save is damaged", static_cast<int>(f.key.size()), f.key.data());
        // No early return, so each damaged required field gets its own log line.
        clean = false;
    }
    return clean;
}

// The pointer leads into the caller's save, so nothing is copied; it holds only while that entry
// stays in the dictionary.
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

// Returns whether the value may be stored, after moving it into range if the field clamps. With a
// range of 0 to 9, a 15 becomes 9 and is stored under Clamp; under Ignore the answer is false and
// the caller keeps what it had.
bool SaveFields::held(const SaveField& f, const std::string& name, int64_t& value) const {
    // With 12 customers the upper end becomes 11. The marker is INT64_MAX itself, so no field can
    // use that number as a plain upper limit.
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

void SaveFields::read(const SaveField& f, int64_t& out) const {
    const Value* v = valueOf(f);
    if (!v) return;
    auto value = integerOf(*v);
    if (!value) return logUnread(std::string(f.key));
    if (held(f, std::string(f.key), *value)) out = *value;
}

void SaveFields::read(const SaveField& f, int& out) const {
    // Starts from the present value, so when the key is absent, unreadable or ignored the same
    // number is written back.
    int64_t wide = out;
    read(f, wide);
    out = static_cast<int>(wide);  // the table keeps every int field within int
}

void SaveFields::read(const SaveField& f, Money& out) const {
    const Value* v = valueOf(f);
    if (!v) return;
    if (auto amount = moneyOf(*v)) {
        out = *amount;
    } else {
        logUnread(std::string(f.key));
    }
}

// If the list has 5 entries and the save 3, entries 0 to 2 are read and 3 and 4 stay as they were;
// if the save has 8, the last 3 are passed over without a log line.
template <typename T>
void SaveFields::readList(const SaveField& f, std::vector<T>& list) const {
    const engine::ValueVector* entries = entriesOf(f);
    if (!entries) return;
    for (size_t i = 0; i < entries->size() && i < list.size(); ++i) {
        auto value = parse((*entries)[i], static_cast<T*>(nullptr));
        if (!value) {
            logUnread(entryName(f.key, i));
        } else if constexpr (std::is_same_v<T, bool>) {
            // Flags have no range, so held() is not asked.
            list[i] = *value;
        } else {
            int64_t wide = *value;
            if (held(f, entryName(f.key, i), wide)) list[i] = static_cast<T>(wide);
        }
    }
}

void SaveFields::read(const SaveField& f, std::vector<int>& list) const { readList(f, list); }
void SaveFields::read(const SaveField& f, std::vector<int64_t>& list) const { readList(f, list); }
void SaveFields::read(const SaveField& f, std::vector<bool>& list) const { readList(f, list); }

void SaveFields::read(const SaveField& f, std::vector<Money>& list) const {
    const engine::ValueVector* entries = entriesOf(f);
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i) {
        // Counts the entries in the list, not those looked at, so unreadable ones use up no room
        // and later ones move up. With a limit of 2 and an empty list, "5", a flag and "7" give 5
        // and 7; a fourth entry would end the loop with a log line. Entries already in the list
        // count too, which is why readInto() empties it first.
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

// The forms by key go through field(), so a key missing from the table aborts the program, while
// one missing from the save just leaves the value alone.
void SaveFields::read(std::string_view key, int& out) const { read(field(key), out); }
void SaveFields::read(std::string_view key, int64_t& out) const { read(field(key), out); }
void SaveFields::read(std::string_view key, Money& out) const { read(field(key), out); }
void SaveFields::read(std::string_view key, std::vector<int>& list) const { read(field(key), list); }
void SaveFields::read(std::string_view key, std::vector<int64_t>& list) const { read(field(key), list); }
void SaveFields::read(std::string_view key, std::vector<bool>& list) const { read(field(key), list); }
void SaveFields::read(std::string_view key, std::vector<Money>& list) const { read(field(key), list); }
