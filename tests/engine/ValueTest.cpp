/*
 * Checks how a Value answers when asked for a type it does not hold: it converts where it can and
 * otherwise gives false, zero or an empty result.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(Value, LenientConversions) {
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
    // 2^40 is clamped to INT_MAX, where cutting it to 32 bits would give 0. The text "true" counts
    // as true but is 0 as a number.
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
    // The non-const accessor turns the number into an empty map and the 3 is lost; the const one
    // above leaves the value alone.
    mutableNumber.asValueMap()["a"] = Value(1);
    EXPECT_EQ(mutableNumber.getType(), Value::Type::Map);
    EXPECT_EQ(mutableNumber.asValueMap().at("a").asInt(), 1);
}
