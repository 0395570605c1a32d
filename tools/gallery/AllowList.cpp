/*
 * Holds the findings that are accepted, each with a written reason. read() loads the entries,
 * allows() looks a finding up and marks the entry that covered it, and unused() returns the lines
 * of entries still unmarked, so it is to be asked after the findings have gone through allows().
 */
#include "AllowList.h"

#include <fstream>
#include <sstream>

bool AllowList::read(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the allow-list " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;  // blank or comment
        // Node paths hold "#tag"; the reason follows a "#" standing on its own.
        const size_t hash = line.find(" # ");
        // Without a separator substr takes the whole line, and the empty reason gets it rejected
        // below.
        std::istringstream words(line.substr(0, hash));
        Entry e;
        words >> e.state;
        std::string reason = hash == std::string::npos ? "" : line.substr(hash + 3);
        if (!(words >> e.rule >> e.node) || reason.find_first_not_of(" \t") == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected \"STATE RULE NODE # reason\"";
            return false;
        }
        e.line = line;
        entries_.push_back(std::move(e));
    }
    return true;
}

// Whether `text` matches `pattern`, in which "*" stands for any run of characters (and
// nothing else is special: node paths hold "[", "?" and "#").
bool AllowList::matches(const std::string& pattern, const std::string& text) {
    size_t p = 0, t = 0, star = std::string::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p, ++t;
        } else if (star != std::string::npos) {
            // On a mismatch the latest star takes one more character and matching resumes behind
            // it. For "a*bc" on "abxbc" the star first takes nothing, fails at "x", and ends up
            // holding "bx".
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Only state and node may hold stars; the rule must be equal. The search stops at the first match,
// so a later entry covering the same finding is not marked by it.
bool AllowList::allows(const Finding& f) {
    for (auto& e : entries_) {
        if (matches(e.state, f.state) && e.rule == f.rule && matches(e.node, f.node)) {
            e.used = true;
            return true;
        }
    }
    return false;
}

std::vector<std::string> AllowList::unused() const {
    std::vector<std::string> lines;
    for (const auto& e : entries_)
        if (!e.used) lines.push_back(e.line);
    return lines;
}
