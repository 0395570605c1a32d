/*
 * Turns money, counts and dates into display text and fills or edits text patterns. Both number
 * formatters go through decimal text into one digit grouper, so large Money values need no
 * arithmetic here. Dates depend on the director's clock for local time and on the current language
 * for their form.
 */
#include "Utils.h"

#include <cstdio>
#include <ctime>

#include "Language.h"
#include "engine/Director.h"

namespace {

// Commas between groups of three, from the right, in one pass over the decimal text.
std::string groupDigits(const std::string& decimal) {
    const bool negative = !decimal.empty() && decimal.front() == '-';
    const size_t first = negative ? 1 : 0;
    const size_t digits = decimal.size() - first;
    std::string out;
    out.reserve(decimal.size() + digits / 3);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits; ++i) {
        // For "1234567" commas go in at i = 1 (6 digits left) and i = 4 (3 left); i > 0 keeps
        // "123" from becoming ",123".
        if (i > 0 && (digits - i) % 3 == 0) out.push_back(',');
        out.push_back(decimal[first + i]);
    }
    return out;
}

}  // namespace

std::string Utils::formatNumber(const Money& value) { return groupDigits(money::toText(value)); }

std::string Utils::formatNumber(int value) { return groupDigits(std::to_string(value)); }

std::string Utils::intToDate(int64_t epochSeconds) {
    std::tm local = engine::Director::getInstance()->getClock().localTime(epochSeconds);
    if (currentLanguage() == Language::English) {
        // Month names of our own: the C library's follow the process locale.
        static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        if (local.tm_mon < 0 || local.tm_mon > 11) return {};
        return std::string(kMonths[local.tm_mon]) + " " + std::to_string(local.tm_mday) + ", " +
               std::to_string(local.tm_year + 1900);
    }
    char buf[12];
    // "2024/01/31" needs 11 bytes with its terminator. On 0 the buffer's contents are unspecified,
    // so it must not be read.
    if (std::strftime(buf, sizeof buf, "%Y/%m/%d", &local) == 0) return {};
    return buf;
}

void Utils::strReplace(std::string& text, const std::string& pattern, const std::string& replacement) {
    // An empty pattern is found at every position, so the loop would not end.
    if (pattern.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(pattern, pos)) != std::string::npos) {
        text.replace(pos, pattern.size(), replacement);
        pos += replacement.size();
    }
}

std::string Utils::withNumber(const char* pattern, int value) {
    char buf[128];
    // Longer results are cut to 127 characters.
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}
