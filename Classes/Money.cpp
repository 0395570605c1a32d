#include "Money.h"

#include <charconv>
#include <cmath>
#include <vector>
#include <math.h>

namespace money {

namespace {
Money parseDigits(std::string_view digits);
}  // namespace

std::optional<Money> fromText(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // A leading zero would make the parser read octal.
    size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return Money(0);
    Money value = parseDigits(digits.substr(first));
    return negative ? Money(-value) : value;
}

namespace {

// The most decimal digits a 64-bit word always holds.
constexpr size_t kWordDigits = 19;
constexpr uint64_t kWordPower = 10'000'000'000'000'000'000ull;

void appendWord(uint64_t word, bool padded, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, word).ptr;
    if (padded) out.append(kWordDigits - size_t(end - digits), '0');
    out.append(digits, end);
}

// About 2^(2n) / d for a d of n bits, a few units at most below it: Newton's step doubles the
// precision of the reciprocal of d's upper half. Only multiplications, which Boost does in
// better than quadratic time, where its long division is quadratic and slow.
Money reciprocal(const Money& d, unsigned n) {
    if (n <= 128) return (Money(1) << (2 * n)) / d;
    const unsigned kept = n / 2 + 1, dropped = n - kept;
    Money x = reciprocal(d >> dropped, kept) << dropped;
    const Money e = (Money(1) << (2 * n)) - d * x;
    if (e >= 0) x += (x * e) >> (2 * n);
    else x -= ((x * -e) >> (2 * n)) + 1;
    return x;
}

// A power of ten and what dividing by it takes.
struct Divisor {
    Money power;    // 10^digits
    Money fives;    // 5^digits: power is fives shifted left by digits
    size_t digits = 0;
    Money inverse;  // reciprocal(power, bits)
    unsigned bits = 0;
};

// value / d.power and its remainder, for a value below d.power squared. The estimate needs
// only the value's upper half (and a word).
void divide(const Money& value, const Divisor& d, Money& quotient, Money& remainder) {
    const unsigned dropped = d.bits > 64 ? d.bits - 64 : 0;
    quotient = ((value >> dropped) * d.inverse) >> (2 * d.bits - dropped);
    remainder = value - ((quotient * d.fives) << d.digits);
    // The estimate is a few units short at most.
    for (int step = 0; remainder < 0 || remainder >= d.power; ++step) {
        if (step == 8) {
            boost::multiprecision::divide_qr(value, d.power, quotient, remainder);
            return;
        }
        if (remainder < 0) {
            remainder += d.power;
            --quotient;
        } else {
            remainder -= d.power;
            ++quotient;
        }
    }
}

// Appends `value`, below divisors[level].power squared, where the powers are 10^(19 * 2^i): the
// upper and the lower half of its digits on their own. Padded, it is written with all
// 2 * 19 * 2^level digits, leading zeros included.
void appendDecimal(const Money& value, const std::vector<Divisor>& divisors, size_t level, bool padded,
                   std::string& out) {
    if (level == 0) {
        const auto high = static_cast<uint64_t>(value / kWordPower), low = static_cast<uint64_t>(value % kWordPower);
        if (padded || high) {
            appendWord(high, padded, out);
            appendWord(low, true, out);
        } else {
            appendWord(low, false, out);
        }
        return;
    }
    Money high, low;
    divide(value, divisors[level], high, low);
    if (padded || high != 0) {
        appendDecimal(high, divisors, level - 1, padded, out);
        appendDecimal(low, divisors, level - 1, true, out);
    } else {
        appendDecimal(low, divisors, level - 1, false, out);
    }
}

// The next power: the square of `d`'s.
Divisor squareOf(const Divisor& d) {
    Divisor next{d.power * d.power, d.fives * d.fives, d.digits * 2, Money(), 0};
    next.bits = unsigned(boost::multiprecision::msb(next.power)) + 1;
    next.inverse = reciprocal(next.power, next.bits);
    return next;
}

// 10^(19 * 2^i) for i up to 10, with their reciprocals, worked out on the first amount of more
// than 38 digits (a few milliseconds): enough for 38,912 digits, far beyond the longest amount
// a save holds. Never destroyed: money is still saved while the program ends.
const std::vector<Divisor>& commonDivisors() {
    static const auto* divisors = new std::vector<Divisor>([] {
        // 10^19 is 5^19 times 2^19.
        std::vector<Divisor> d{{Money(kWordPower), Money(kWordPower >> kWordDigits), kWordDigits, Money(), 0}};
        while (d.size() <= 10) d.push_back(squareOf(d.back()));
        return d;
    }());
    return *divisors;
}

// Decimal digits only. Boost's own parser multiplies the whole number by 10^19 for every 19
// digits; the two halves on their own, joined by one multiplication, cost far less.
Money parseDigits(std::string_view digits) {
    if (digits.size() <= kWordDigits) {
        uint64_t word = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), word);
        return Money(word);
    }
    const size_t low = digits.size() - kWordDigits;
    if (digits.size() <= 2 * kWordDigits) return parseDigits(digits.substr(0, low)) * kWordPower + parseDigits(digits.substr(low));
    const std::vector<Divisor>& common = commonDivisors();
    size_t level = 0;
    while (level + 1 < common.size() && (kWordDigits << (level + 1)) < digits.size()) ++level;
    const size_t lowDigits = kWordDigits << level;
    const Money high = parseDigits(digits.substr(0, digits.size() - lowDigits));
    return high * common[level].power + parseDigits(digits.substr(digits.size() - lowDigits));
}

}  // namespace

// Boost's own conversion takes 19 digits at a time off the end, a division of the whole
// number each time: quadratic in the length, 0.8 ms for 10,000 digits. Halving instead, with
// each power's reciprocal worked out once, costs a few multiplications of each size.
std::string toText(const Money& value) {
    if (value < 0) return "-" + toText(-value);
    std::string out;
    if (value < Money(kWordPower) * kWordPower) {
        appendDecimal(value, {}, 0, false, out);
        return out;
    }
    const std::vector<Divisor>& common = commonDivisors();
    size_t level = 0;
    while (level + 1 < common.size() && common[level + 1].power <= value) ++level;
    if (level + 1 < common.size()) {
        out.reserve(kWordDigits << (level + 2));
        appendDecimal(value, common, level, false, out);
        return out;
    }
    // Longer than any save: more powers, for this value only.
    std::vector<Divisor> divisors = common;
    while (divisors.back().power * divisors.back().power <= value)
        divisors.push_back(squareOf(divisors.back()));
    out.reserve(kWordDigits << (divisors.size() + 1));
    appendDecimal(value, divisors, divisors.size() - 1, false, out);
    return out;
}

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
