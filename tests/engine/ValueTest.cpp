/*
 * Checks how engine::Value converts between kinds and how a double becomes text. One table of
 * values goes through asBool, asInt, asDouble and asString, a number is then read as a vector and
 * as a map, and the last test holds shortestRealText to std::to_chars over chosen and random
 * doubles.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/RealText.h"
#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(Value, LenientConversions) {
    // A value with the result expected of each conversion: 2.75 is cut to 2 as an int, 2^40 stops
    // at INT_MAX, and "true" is true as a bool yet 0 as a number.
    struct Case {
        Value v;
        bool b;
        int i;
        double d;
        std::string s;
    } cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(-1), true, -1, -1.0, "-1"},
        {Value(2.75), true, 2, 2.75, "2.75"},
        {Value("42"), true, 42, 42.0, "42"},
        {Value("true"), true, 0, 0.0, "true"},
        {Value("abc"), false, 0, 0.0, "abc"},
        {Value(int64_t{1} << 40), true, INT_MAX, 1099511627776.0, "1099511627776"},
        {Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.asBool(), c.b) << c.s;
        EXPECT_EQ(c.v.asInt(), c.i) << c.s;
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d) << c.s;
        EXPECT_EQ(c.v.asString(), c.s);
    }
}

TEST(Value, ContainersOfAnotherKindReadEmpty) {
    const Value number(3);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    Value mutableNumber(3);
    // On a non-const value asValueMap turns the number into a map for good, while the const reads
    // above leave it alone.
    mutableNumber.asValueMap()["a"] = Value(1);
    EXPECT_EQ(mutableNumber.getType(), Value::Type::Map);
    EXPECT_EQ(mutableNumber.asValueMap().at("a").asInt(), 1);
}

// The web build writes reals without std::to_chars: its text must be the very same, or a
// save written in the browser would differ from the desktop's (and a replay part).
TEST(Value, RealTextAsToCharsWritesIt) {
    auto toChars = [](double d) {
        char buf[64];
        // to_chars writes no ending NUL, so res.ptr marks where the text stops.
        auto res = std::to_chars(buf, buf + sizeof buf, d);
        return std::string(buf, res.ptr);
    };
    std::vector<double> values = {0.0, -0.0, 1.0, -2.75, 0.1, 1.0 / 3, 100.0, 1e15, 1e16, 1e17, 1e21, 1e22,
                                  123456789012.0, 0.0001, 0.00001, 1.5e-7, 5e-324, 2.2250738585072014e-308,
                                  1.7976931348623157e308, 1152921504606846976.0, 9007199254740993.0,
                                  12345678901234567890.0, 4.35, 0.3, 2.5e-5,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(29);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double d;
        // Random bits reach tiny and huge exponents alike; the fixed seed repeats the same values
        // each run.
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isnan(d)) values.push_back(d);
        // Plain amounts with up to three decimals, from 0 to 99999.999, which random bits would
        // hardly ever give.
        values.push_back(double(random() % 100000000) / 1000.0);
    }
    for (double d : values) ASSERT_EQ(engine::shortestRealText(d), toChars(d)) << std::hexfloat << d;
}
