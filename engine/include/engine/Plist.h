#pragma once
// XML property lists <-> the value model, through libplist.
#include <optional>
#include <string>
#include "engine/Value.h"

namespace engine::plist {

// Deepest nesting of arrays and dictionaries accepted; deeper documents are refused
// before they reach the parser (it has no limit of its own).
constexpr int kMaxDepth = 64;

// Parses an XML (or binary) property list held in memory. Empty optional on any error.
std::optional<Value> parse(const std::string& bytes);
// Serialises a value as an XML property list.
std::string toXml(const Value& root);

}  // namespace engine::plist
