#pragma once
// Display text for money, counts and dates.
#include <cstdint>
#include <string>

#include "Money.h"

class Utils {
public:
    Utils() = delete;

    // Digits in groups of three: 1234567 -> "1,234,567".
    static std::string formatNumber(const Money& value);
    static std::string formatNumber(int value);
    // Local date "%Y/%m/%d" of a moment, through the clock seam.
    static std::string intToDate(int64_t epochSeconds);
    // Replaces every occurrence, left to right; inserted text is not scanned again.
    static void strReplace(std::string& text, const std::string& pattern, const std::string& replacement);
    // A resource name or text with one number filled in: ("mob/mob_%02d.png", 3) -> "mob/mob_03.png".
    static std::string withNumber(const char* pattern, int value) __attribute__((format(printf, 1, 0)));
};
