/*
 * Checks the text helpers for what players read and what a save may hold: digit grouping, in-place
 * replacement, strict parsing of money and local dates. Most tests run a table of inputs and
 * expected results through one function. Grouping is tried for int and Money alike, up to the
 * longest money a save may hold.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "DataManagerFixture.h"
#include "Money.h"
#include "Utils.h"

TEST(UtilsFormatNumber, GroupsDigitsInThrees) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},           {7, "7"},         {999, "999"},       {1000, "1,000"},
        {1005, "1,005"},    {100000, "100,000"}, {1000000, "1,000,000"}, {2147483647, "2,147,483,647"},
        {-1234567, "-1,234,567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::formatNumber(c.value), c.text);
        // The same value goes through the Money overload, which must give the same text as the int
        // one.
        EXPECT_EQ(Utils::formatNumber(Money(c.value)), c.text);
    }
}

TEST(UtilsFormatNumber, MoneyOfTwentyFiveDigitsShowsAllOfThem) {
    Money value("1234567890123456789012345");
    EXPECT_EQ(Utils::formatNumber(value), "1,234,567,890,123,456,789,012,345");
    EXPECT_EQ(Utils::formatNumber(Money("1000000000000000000000000")), "1,000,000,000,000,000,000,000,000");
}

TEST(UtilsFormatNumber, TheLongestSavedMoneyIsGroupedWhole) {
    for (size_t digits : {size_t{3}, size_t{4}, size_t{5}, money::kMaxSavedDigits}) {
        const std::string plain = "7" + std::string(digits - 1, '0');
        std::string grouped = "7" + std::string((digits - 1) % 3, '0');
        // The expected text is built without the formatter. Five digits give "7", then 4 % 3 = 1
        // zero, then 4 / 3 = 1 group: "70,000".
        for (size_t group = 0; group < (digits - 1) / 3; ++group) grouped += ",000";
        EXPECT_EQ(Utils::formatNumber(Money(plain)), grouped) << digits;
        EXPECT_EQ(Utils::formatNumber(Money(-Money(plain))), "-" + grouped) << digits;
    }
}

TEST(UtilsStrReplace, ReplacesLeftToRightWithoutRescanning) {
    struct Case {
        std::string text, pattern, replacement, expected;
    } cases[] = {
        {"第一行\\n第二行\\n第三行", "\\n", "\n", "第一行\n第二行\n第三行"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "abc", "", ""},
        {"no match", "xyz", "!", "no match"},
        {"keep", "", "!", "keep"},
    };
    // Each case is copied because strReplace changes its text in place. Inserted text is not
    // searched again, so "aaa" ends at six letters, and an empty pattern changes nothing.
    for (auto c : cases) {
        Utils::strReplace(c.text, c.pattern, c.replacement);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(MoneyText, ParsesOnlyDecimalIntegers) {
    struct Case {
        std::string text;
        std::optional<Money> value;
    } cases[] = {
        {"0", Money(0)},
        {"-1", Money(-1)},
        {"007", Money(7)},  // decimal, not octal
        {"340282366920938463463374607431768211456", Money("340282366920938463463374607431768211456")},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {" 5", std::nullopt},
        {"1e5", std::nullopt},
    };
    // Comparing optionals keeps a refusal apart from a parsed zero: nullopt does not equal
    // Money(0).
    for (const auto& c : cases) EXPECT_EQ(money::fromText(c.text), c.value) << c.text;
}

class UtilsDateTest : public DataManagerFixture {};

TEST_F(UtilsDateTest, DatesAreLocal) {
    EXPECT_EQ(Utils::intToDate(kStart), "2026/01/01");
    // Nine hours and one second back crosses local midnight into the previous day and year.
    EXPECT_EQ(Utils::intToDate(kStart - 9 * 3600 - 1), "2025/12/31");
    EXPECT_EQ(Utils::intToDate(0), "1970/01/01");
}
