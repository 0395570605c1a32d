#pragma once
// The save file's fields described once: key, kind, the values play can produce and whether
// the save is damaged when the field does not read. Loading reads through here: a value of
// the wrong kind (or a Null, what an integer beyond 64 bits reads as) costs its field only,
// unless the field is required; a number out of range is held at the nearest value play can
// produce, or ignored where it names something that does not exist. Each says so in a log
// line naming the key.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Money.h"
#include "engine/Value.h"

enum class SaveKind { Amount, Integer, AmountList, IntegerList, FlagList };

struct SaveField {
    enum class OutOfRange { Clamp, Ignore };
    // As the upper end: below the number of customers in the master data.
    static constexpr int64_t kBelowCustomerCount = INT64_MAX;

    std::string_view key;
    SaveKind kind;
    bool required;
    int64_t min = 0;  // integers and the entries of integer lists
    int64_t max = 0;  // for a money list: the most entries kept
    OutOfRange outOfRange = OutOfRange::Clamp;
};

class SaveFields {
public:
    static const std::vector<SaveField>& table();
    static const SaveField& field(std::string_view key);
    // Every required field the save holds reads; absent fields are no damage.
    static bool readsCleanly(const engine::ValueMap& save);

    SaveFields(const engine::ValueMap& save, int customerCount) : save_(save), customerCount_(customerCount) {}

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
    const engine::Value* valueOf(const SaveField& field) const;
    // The entries of a list field; null when absent or (said in the log) not a list.
    const engine::ValueVector* entriesOf(const SaveField& field) const;
    template <typename T>
    void readEntries(std::string_view key, std::vector<T>& list) const;
    bool held(const SaveField& field, const std::string& name, int64_t& value) const;

    const engine::ValueMap& save_;
    int customerCount_;
};
