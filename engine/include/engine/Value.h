#pragma once
// The value model property lists are read into and written from.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(static_cast<int64_t>(v)) {}
    Value(int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(ValueVector v) : v_(std::move(v)) {}
    Value(ValueMap v) : v_(std::move(v)) {}

    Type getType() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Lenient conversions in the engine's usual manner: numbers from text, text from
    // numbers, booleans from "true"/non-zero; anything else gives 0, false or empty.
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // Empty when the value is not of that kind; the mutable forms first turn a value of
    // another kind into an empty one of that kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ValueVector, ValueMap> v_;
};

}  // namespace engine
