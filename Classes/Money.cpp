#include "Money.h"

#include <cmath>
#include <math.h>

namespace money {

std::optional<Money> fromText(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // A leading zero would make the parser read octal.
    size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return Money(0);
    Money value(std::string(digits.substr(first)));
    return negative ? Money(-value) : value;
}

// GCC 12 sees an impossible overlapping copy inside the library's text conversion once it
// is inlined at -O2; the one call site is kept here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string toText(const Money& value) { return value.str(); }
#pragma GCC diagnostic pop

Money ceilToMoney(const DecimalReal& value) {
    DecimalReal rounded = ceil(value);
    std::string text = rounded.str(0, std::ios_base::fixed);
    if (auto dot = text.find('.'); dot != std::string::npos) text.resize(dot);
    if (text == "-0") text = "0";
    return fromText(text).value_or(Money(0));
}

Money levelCost(int64_t initCost, int64_t level) {
    // The C library's double pow, on the widened single-precision factor.
    double growth = ::pow(static_cast<double>(kCostGrowth), static_cast<double>(level));
    return ceilToMoney(DecimalReal(growth) * DecimalReal(initCost));
}

Money salaryFor(const Money& totalUnitPrice) {
    return ceilToMoney(DecimalReal(toText(totalUnitPrice)) * DecimalReal(kSalaryRate));
}

}  // namespace money
