#pragma once
// Property lists <-> the value model, through libplist.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include "engine/Value.h"

namespace engine::plist {

// Deepest nesting of arrays and dictionaries, the same for reading and writing; deeper
// documents are refused before they reach the parser (it has no limit of its own).
constexpr int kMaxDepth = 64;
// Most objects a binary list may expand to: it may reference one object many times, and
// the parser copies it each time.
constexpr size_t kMaxExpandedObjects = 100000;

// Parses an XML or binary property list held in memory. Empty optional on any error.
// An integer beyond the signed 64-bit range reads as a null value in its place; a date
// reads as a real, seconds since 2001-01-01 00:00:00 UTC.
std::optional<Value> parse(const std::string& bytes);

// Serialises a value as an XML property list; empty when the value cannot be written so
// that a reader takes back what was written: nested deeper than kMaxDepth, or a string or
// key that is not valid UTF-8 or holds a character XML cannot carry (NUL, control
// characters but tab and line feed, carriage return, U+FFFE, U+FFFF). Nulls are left out.
std::string toXml(const Value& root);

// Whether toXml writes this text as it is.
bool isWritableText(std::string_view text);

}  // namespace engine::plist
