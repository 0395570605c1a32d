#pragma once
// Stored settings: a small persistent key-value store in one file of the writable
// directory ("UserDefault.plist"), written on flush(). Opening clears what an interrupted
// write left; an entry that does not read costs only itself, and a file that does not read
// as a whole is kept aside as "UserDefault.plist.corrupt-<time>".
#include <cstdint>
#include <string>
#include "engine/Value.h"

namespace engine {

class UserDefault {
public:
    explicit UserDefault(std::string filePath);

    // The default also for a value no integer setting writes (a list, a number beyond an int).
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    // The same stored integer at its full width (times past 2038).
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, int64_t value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    // Writes the store; false when the write failed (logged).
    bool flush();
    const std::string& getFilePath() const { return path_; }

private:
    std::string path_;
    ValueMap values_;
};

}  // namespace engine
