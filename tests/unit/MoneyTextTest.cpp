// Money to text and back, split in halves, against Boost's own conversions: every length up to 200
// digits, the lengths where the halving changes its depth (19 * 2^k digits and either side),
// and long ones up to the longest a save may hold, each as nines, as a power of ten and as
// seeded random digits, with both signs.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "Money.h"

namespace {

// GCC 12 sees an impossible overlapping copy inside the library's conversion once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string boostText(const Money& value) { return value.str(); }
#pragma GCC diagnostic pop

std::set<size_t> lengths() {
    std::set<size_t> all;
    for (size_t n = 1; n <= 200; ++n) all.insert(n);
    for (size_t depth = 19; depth <= money::kMaxSavedDigits * 2; depth *= 2)
        for (size_t n : {depth - 1, depth, depth + 1}) all.insert(n);
    for (size_t n : {999u, 1000u, 4096u, 5000u, 9999u, 10000u}) all.insert(n);
    return all;
}

}  // namespace

TEST(MoneyText, EqualsBoostsOwnTextAtEveryLength) {
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> digit(0, 9);
    for (size_t n : lengths()) {
        std::string digits(n, '0');
        digits[0] = char('1' + digit(random) % 9);
        for (size_t i = 1; i < n; ++i) digits[i] = char('0' + digit(random));
        const Money shapes[] = {Money(std::string(n, '9')), Money("1" + std::string(n - 1, '0')), Money(digits)};
        for (const Money& m : shapes) {
            ASSERT_EQ(money::toText(m), boostText(m)) << n << " digits";
            ASSERT_EQ(money::toText(-m), boostText(-m)) << n << " digits, negative";
            ASSERT_EQ(money::fromText(boostText(m)), m) << n << " digits read";
            ASSERT_EQ(money::fromText(boostText(-m)), -m) << n << " digits read, negative";
        }
    }
}

TEST(MoneyText, SmallAmountsAndTheirEdges) {
    const struct {
        Money value;
        const char* text;
    } cases[] = {
        {Money(0), "0"},
        {Money(7), "7"},
        {Money(-1), "-1"},
        {Money("9999999999999999999"), "9999999999999999999"},     // 19 digits: one word
        {Money("10000000000000000000"), "10000000000000000000"},   // 10^19: a word and a zero word
        {Money("100000000000000000000000000000000000001"), "100000000000000000000000000000000000001"},  // 10^38 + 1
    };
    for (const auto& c : cases) EXPECT_EQ(money::toText(c.value), c.text);
    // Zeros inside a long amount, where a half is all zeros.
    const std::string zeros = "123456789" + std::string(3000, '0') + "987654321";
    EXPECT_EQ(money::toText(*money::fromText(zeros)), zeros);
    EXPECT_EQ(money::toText(*money::fromText("000" + zeros)), zeros);
}
