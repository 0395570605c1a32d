#pragma once
// The checks a property list passes before libplist sees it, and the values libplist 2.2
// cannot read itself (dates beyond 32-bit seconds, integers beyond 64 signed bits).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::plist::detail {

// What the scan found, in the order a depth-first walk of the parsed tree meets it
// (children in document order, dictionary values after their keys).
struct Scan {
    std::vector<bool> integerFits;  // one per integer: false beyond the signed 64-bit range
    std::vector<double> dates;      // one per date: seconds since 2001-01-01 00:00:00 UTC
    // Binary lists only, one per string value: the index in `texts` of its UTF-8 text where
    // it holds a NUL (the parser cuts it there), else -1 for the parser's own. A string
    // referenced many times is read and kept once.
    bool tracksStrings = false;
    std::vector<int64_t> strings;
    std::vector<std::string> texts;
};

// Empty optional when the document must be refused.
std::optional<Scan> scanXml(std::string_view doc);
std::optional<Scan> scanBinary(std::string_view doc);

// Reads the values of a Scan one by one while the tree is walked.
class ScanCursor {
public:
    explicit ScanCursor(const Scan& scan) : scan_(scan) {}
    // False when the tree holds more integers (or dates) than the scan found.
    bool nextInteger(bool& fits);
    bool nextDate(double& seconds);
    // The string's text when the scan read it, else null.
    bool nextString(const std::string*& text);
    bool consumedAll() const {
        return integers_ == scan_.integerFits.size() && dates_ == scan_.dates.size() && strings_ == scan_.strings.size();
    }

private:
    const Scan& scan_;
    size_t integers_ = 0;
    size_t dates_ = 0;
    size_t strings_ = 0;
};

}  // namespace engine::plist::detail
