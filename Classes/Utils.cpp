#include "Utils.h"

#include <cstdio>
#include <ctime>
#include <type_traits>
#include <vector>

#include "engine/Director.h"

namespace {

template <typename Number>
std::string groupDigits(Number magnitude, bool negative) {
    std::vector<int> groups;
    while (magnitude >= 1000) {
        groups.push_back(static_cast<int>(magnitude % 1000));
        magnitude /= 1000;
    }
    std::string lead;
    if constexpr (std::is_same_v<Number, Money>) {
        lead = money::toText(magnitude);
    } else {
        lead = std::to_string(magnitude);
    }
    std::string out;
    out.reserve(lead.size() + 1 + groups.size() * 4);
    if (negative) out.push_back('-');
    out.append(lead);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ",%03d", *it);
        out.append(buf);
    }
    return out;
}

}  // namespace

std::string Utils::formatNumber(const Money& value) {
    bool negative = value < 0;
    return groupDigits<Money>(negative ? Money(-value) : value, negative);
}

std::string Utils::formatNumber(int value) {
    int64_t wide = value;
    return groupDigits<int64_t>(wide < 0 ? -wide : wide, wide < 0);
}

std::string Utils::intToDate(int64_t epochSeconds) {
    std::tm local = engine::Director::getInstance()->getClock().localTime(epochSeconds);
    char buf[12];
    if (std::strftime(buf, sizeof buf, "%Y/%m/%d", &local) == 0) return {};
    return buf;
}

void Utils::strReplace(std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(pattern, pos)) != std::string::npos) {
        text.replace(pos, pattern.size(), replacement);
        pos += replacement.size();
    }
}

std::string Utils::withNumber(const char* pattern, int value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}
