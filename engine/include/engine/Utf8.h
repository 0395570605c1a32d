#pragma once
// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF), for text that
// leaves the process: JSON dumps, strings handed to the Java host.
#include <string>
#include <string_view>

namespace engine {

bool isValidUtf8(std::string_view text);
// Valid UTF-8 without NUL: what the Java host's string conversion accepts.
bool isHostSafeText(std::string_view text);
// Reads the code point at text[i] and moves i past it; false, leaving i, where no valid
// sequence starts.
bool nextCodePoint(std::string_view text, size_t& i, char32_t& cp);
// The text with every invalid sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

}  // namespace engine
