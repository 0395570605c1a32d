/*
 * Converts a stored value to whatever type the caller asks for, without ever reporting failure. A
 * kind with no sensible conversion gives false, zero or empty. Narrow getters build on wide ones:
 * asInt clamps what asInt64 returns and asFloat narrows asDouble. The const container getters
 * leave the value alone, while the mutable ones turn it into the container asked for.
 */
#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include "engine/RealText.h"

namespace engine {

namespace {

int64_t clampToInt64(double d) {
    if (std::isnan(d)) return 0;
    // As a double this literal rounds up to 2^63, the first value that does not fit, hence >=.
    // Casting an out-of-range double is undefined, so 1e19 must stop here.
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// Leading number of a text, as atoll would read it, saturating instead of overflowing.
int64_t int64FromText(const std::string& s) {
    return static_cast<int64_t>(std::strtoll(s.c_str(), nullptr, 10));
}

// Unlike the integer reader this takes fractions and exponents: "1e3" is 1000 here but 1 there.
// Text with no leading number gives 0 in both.
double doubleFromText(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

}  // namespace

bool Value::asBool() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(v_);
        case Type::Integer: return std::get<int64_t>(v_) != 0;
        case Type::Real: return std::get<double>(v_) != 0.0;
        case Type::String: {
            const auto& s = std::get<std::string>(v_);
            // "0.5" and "2" are true; "True" and "yes" are false, since they hold no number.
            return s == "true" || doubleFromText(s) != 0.0;
        }
        default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return std::get<int64_t>(v_);
        case Type::Real: return clampToInt64(std::get<double>(v_));
        case Type::String: return int64FromText(std::get<std::string>(v_));
        default: return 0;
    }
}

int Value::asInt() const {
    // A real of 3e9 comes out as 2147483647 instead of wrapping.
    int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::Integer: return static_cast<double>(std::get<int64_t>(v_));
        case Type::Real: return std::get<double>(v_);
        case Type::String: return doubleFromText(std::get<std::string>(v_));
        default: return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(v_) ? "true" : "false";
        case Type::Integer: return std::to_string(std::get<int64_t>(v_));
        case Type::Real: {
#if defined(__cpp_lib_to_chars)
            char buf[64];
            // Gives the shortest text that reads back as the same double. No NUL is written, so
            // res.ptr marks the end.
            auto res = std::to_chars(buf, buf + sizeof buf, std::get<double>(v_));
            return std::string(buf, res.ptr);
#else
            // The web build's standard library has no floating-point std::to_chars.
            return shortestRealText(std::get<double>(v_));
#endif
        }
        case Type::String: return std::get<std::string>(v_);
        default: return {};
    }
}

const ValueVector& Value::asValueVector() const {
    // Static, so the returned reference outlives the call.
    static const ValueVector empty;
    if (auto* p = std::get_if<ValueVector>(&v_)) return *p;
    return empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    if (auto* p = std::get_if<ValueMap>(&v_)) return *p;
    return empty;
}

ValueVector& Value::asValueVector() {
    // Any other content is discarded: an integer 5 becomes an empty list.
    if (!std::holds_alternative<ValueVector>(v_)) v_ = ValueVector{};
    return std::get<ValueVector>(v_);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(v_)) v_ = ValueMap{};
    return std::get<ValueMap>(v_);
}

}  // namespace engine
