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
#include <string>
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

    // The values play can produce of a number (or of a number list's entries), and what a
    // number outside them does.
    struct Range {
        int64_t lowest;
        int64_t highest;
        OutOfRange beyond;
    };
    // The most entries of a money list that are kept.
    struct MostEntries {
        int64_t count;
    };

    using Member = std::variant<Money DataManager::*, int DataManager::*, int64_t DataManager::*,
                                std::vector<Money> DataManager::*, std::vector<int> DataManager::*,
                                std::vector<int64_t> DataManager::*, std::vector<bool> DataManager::*>;

    // The kind follows from the member's type, and the kind decides what else the field must
    // say: a number its range, a money list its most entries, money and flags nothing. A field
    // that leaves out what its kind needs does not compile.
    template <typename T>
        requires(std::is_same_v<T, Money> || std::is_same_v<T, std::vector<bool>>)
    constexpr SaveField(std::string_view name, T DataManager::*field, bool isRequired)
        : key(name), member(field), kind(kindOf<T>()), required(isRequired), min(0), max(0), outOfRange(OutOfRange::Clamp) {}

    template <typename T>
        requires(std::is_integral_v<T> || std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<int64_t>>)
    constexpr SaveField(std::string_view name, T DataManager::*field, bool isRequired, Range range)
        : key(name), member(field), kind(kindOf<T>()), required(isRequired), min(range.lowest), max(range.highest),
          outOfRange(range.beyond) {}

    constexpr SaveField(std::string_view name, std::vector<Money> DataManager::*field, bool isRequired, MostEntries most)
        : key(name), member(field), kind(SaveKind::AmountList), required(isRequired), min(0), max(most.count),
          outOfRange(OutOfRange::Clamp) {}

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

// Reads and writes a save with a table of fields (the data manager's, DataManager::saveFields),
// knowing nothing else of the data manager.
class SaveFields {
public:
    using Table = std::span<const SaveField>;

    // Every required field the save holds reads; absent fields are no damage.
    static bool readsCleanly(Table table, const engine::ValueMap& save);
    static bool isKnown(Table table, std::string_view key);
    // The save's dictionary of `data`: every field of the table, over `kept` (the keys a newer
    // game wrote that this one does not know, as they were read).
    template <typename Owner>
    static engine::ValueMap write(Table table, const Owner& data, engine::ValueMap kept = {}) {
        for (const auto& f : table)
            kept.insert_or_assign(std::string(f.key),
                                  std::visit([&](auto Owner::*member) { return toValue(data.*member); }, f.member));
        return kept;
    }

    SaveFields(Table table, const engine::ValueMap& save, int customerCount)
        : table_(table), save_(save), customerCount_(customerCount) {}

    // Every field of the table from the save into `data`. Money lists are emptied first,
    // whether the save holds them or not.
    template <typename Owner>
    void readInto(Owner& data) const {
        for (const auto& f : table_) {
            std::visit(
                [&](auto Owner::*m) {
                    auto& member = data.*m;
                    if constexpr (std::is_same_v<std::remove_reference_t<decltype(member)>, std::vector<Money>>) member.clear();
                    read(f, member);
                },
                f.member);
        }
    }

    // The field of that key; a key the table does not describe is a fault of the code.
    const SaveField& field(std::string_view key) const;

    // The keys of the save the table does not know that can be written back as they were read
    // (the others are dropped, said in the log).
    engine::ValueMap unknownKeys() const;

    // Each leaves the field as it was when the key is absent or its value does not read.
    void read(const SaveField& field, int& out) const;
    void read(const SaveField& field, int64_t& out) const;
    void read(const SaveField& field, Money& out) const;
    // Entry by entry, as many as both have; the list keeps its length.
    void read(const SaveField& field, std::vector<int>& list) const;
    void read(const SaveField& field, std::vector<int64_t>& list) const;
    void read(const SaveField& field, std::vector<bool>& list) const;
    // Appends the entries that read, up to the field's most entries.
    void read(const SaveField& field, std::vector<Money>& list) const;
    // The same, by key.
    void read(std::string_view key, int& field) const;
    void read(std::string_view key, int64_t& field) const;
    void read(std::string_view key, Money& field) const;
    // Entry by entry, as many as both have; the list keeps its length.
    void read(std::string_view key, std::vector<int>& list) const;
    void read(std::string_view key, std::vector<int64_t>& list) const;
    void read(std::string_view key, std::vector<bool>& list) const;
    // Appends the entries that read, up to the field's most entries.
    void read(std::string_view key, std::vector<Money>& list) const;

    // How a save writes each kind: money as decimal text, numbers and flags as themselves.
    static engine::Value toValue(const Money& amount);
    static engine::Value toValue(int number);
    static engine::Value toValue(int64_t number);
    static engine::Value toValue(const std::vector<Money>& list);
    static engine::Value toValue(const std::vector<int>& list);
    static engine::Value toValue(const std::vector<int64_t>& list);
    static engine::Value toValue(const std::vector<bool>& list);

private:
    template <typename T>
    void readList(const SaveField& field, std::vector<T>& list) const;

    const engine::Value* valueOf(const SaveField& field) const;
    // The entries of a list field; null when absent or (said in the log) not a list.
    const engine::ValueVector* entriesOf(const SaveField& field) const;
    bool held(const SaveField& field, const std::string& name, int64_t& value) const;

    Table table_;
    const engine::ValueMap& save_;
    int customerCount_;
};
