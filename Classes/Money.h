#pragma once
// The two numeric types of the economy: money without upper limit, and the 50-digit decimal
// real the cost and salary formulas work in.
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Signed magnitude, unchecked: no result ever throws.
using Money = boost::multiprecision::cpp_int;
using DecimalReal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<50>>;

namespace money {

// Both factors are the single-precision values; widened, they are 1.2999999523162841796875
// and 0.0500000007450580596923828125, and the costs and salaries depend on every digit.
inline constexpr float kCostGrowth = 1.3f;
inline constexpr float kSalaryRate = 0.05f;
// The longest amount a save may hold: no play comes near it (a dish's cost at its top level
// has a few dozen digits), so a longer text is a spoilt one.
inline constexpr size_t kMaxSavedDigits = 10000;

// Decimal digits with an optional leading "-"; anything else gives nothing.
std::optional<Money> fromText(std::string_view text);
std::string toText(const Money& value);
// Smallest integer not below the value.
Money ceilToMoney(const DecimalReal& value);
// Cost of the level after `level` for a dish whose first level costs `initCost`.
Money levelCost(int64_t initCost, int64_t level);
// Salary for a goal reached at a total unit price.
Money salaryFor(const Money& totalUnitPrice);

}  // namespace money
