#pragma once
// The save file's fields described once: key, the data manager's member it holds, kind, the
// values play can produce and whether the save is damaged when the field does not read. The
// one table writes the save, reads it back and checks what it reads: a value of the wrong
// kind (or a Null, what an integer beyond 64 bits reads as) costs its field only, unless the
// field is required; a number out of range is held at the nearest value play can produce, or
// ignored where it names something that does not exist. Each says so in a log line naming
// the key.
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Money.h"
#include "engine/Value.h"

class DataManager;

enum class SaveKind { Amount, Integer, AmountList, IntegerList, FlagList };

struct SaveField {
    enum class OutOfRange { Clamp, Ignore };
    // As the upper end: below the number of customers in the master data.
    static constexpr int64_t kBelowCustomerCount = INT64_MAX;

    using Member = std::variant<Money DataManager::*, int DataManager::*, int64_t DataManager::*,
                                std::vector<Money> DataManager::*, std::vector<int> DataManager::*,
                                std::vector<int64_t> DataManager::*, std::vector<bool> DataManager::*>;

    // The kind follows from the member's type.
    template <typename T>
    constexpr SaveField(std::string_view name, T DataManager::*field, bool isRequired, int64_t lowest = 0, int64_t highest = 0,
              OutOfRange beyond = OutOfRange::Clamp)
        : key(name), member(field), kind(kindOf<T>()), required(isRequired), min(lowest), max(highest), outOfRange(beyond) {}

    std::string_view key;
    Member member;
    SaveKind kind;
    bool required;
    int64_t min;  // integers and the entries of integer lists
    int64_t max;  // for a money list: the most entries kept
    OutOfRange outOfRange;

private:
    template <typename T>
    static constexpr SaveKind kindOf() {
        if constexpr (std::is_same_v<T, Money>) return SaveKind::Amount;
        else if constexpr (std::is_same_v<T, std::vector<Money>>) return SaveKind::AmountList;
        else if constexpr (std::is_same_v<T, std::vector<bool>>) return SaveKind::FlagList;
        else if constexpr (std::is_integral_v<T>) return SaveKind::Integer;
        else return SaveKind::IntegerList;
    }
};

class SaveFields {
public:
    // Constant data, never destroyed: a save at the end of the process still has it.
    static std::span<const SaveField> table();
    static const SaveField& field(std::string_view key);
    // Every required field the save holds reads; absent fields are no damage.
    static bool readsCleanly(const engine::ValueMap& save);
    static bool isKnown(std::string_view key);
    // The save's dictionary of the data manager's state: every field of the table, and the
    // keys a newer game wrote that this one does not know, as they were read.
    static engine::ValueMap write(const DataManager& data);

    SaveFields(const engine::ValueMap& save, int customerCount) : save_(save), customerCount_(customerCount) {}

    // Every field of the table from the save into the data manager, and the keys it does not
    // know kept for the next save. Money lists are emptied first, whether the save holds them
    // or not.
    void readInto(DataManager& data) const;

    // Each leaves the field as it was when the key is absent or its value does not read.
    void read(std::string_view key, int& field) const;
    void read(std::string_view key, int64_t& field) const;
    void read(std::string_view key, Money& field) const;
    // Entry by entry, as many as both have; the list keeps its length.
    void read(std::string_view key, std::vector<int>& list) const;
    void read(std::string_view key, std::vector<int64_t>& list) const;
    void read(std::string_view key, std::vector<bool>& list) const;
    // Appends the entries that read, up to the field's most entries.
    void read(std::string_view key, std::vector<Money>& list) const;

private:
    void keepUnknownKeys(DataManager& data) const;
    void readField(const SaveField& field, int& out) const;
    void readField(const SaveField& field, int64_t& out) const;
    void readField(const SaveField& field, Money& out) const;
    void readField(const SaveField& field, std::vector<Money>& list) const;
    template <typename T>
    void readField(const SaveField& field, std::vector<T>& list) const;

    const engine::Value* valueOf(const SaveField& field) const;
    // The entries of a list field; null when absent or (said in the log) not a list.
    const engine::ValueVector* entriesOf(const SaveField& field) const;
    bool held(const SaveField& field, const std::string& name, int64_t& value) const;

    const engine::ValueMap& save_;
    int customerCount_;
};
