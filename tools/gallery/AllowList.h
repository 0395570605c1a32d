#pragma once
// Findings judged intended, one a line: "STATE RULE NODE # reason" (a "#" between spaces
// starts the reason; node paths hold "#tag"). In STATE and NODE a "*" stands for any run of
// characters ("*" alone: any state; "Girl/*": any node path that begins so; "Label#12*|*"
// a label of tags 120 to 129 over anything). A line without a reason is refused; lines
// starting with "#" are comments.
#include <string>
#include <vector>

#include "Finding.h"

class AllowList {
public:
    bool read(const std::string& path, std::string& error);
    // Marks the entry that allows it as used.
    bool allows(const Finding& finding);
    // Entries that allowed nothing: stale ones are reported, so the list stays short.
    std::vector<std::string> unused() const;
    static bool matches(const std::string& pattern, const std::string& text);

private:
    struct Entry {
        std::string state, rule, node, line;
        bool used = false;
    };
    std::vector<Entry> entries_;
};
