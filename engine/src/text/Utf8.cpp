/*
 * Validates, decodes and repairs UTF-8 text. One helper measures the well-formed sequence at an
 * offset; the functions below step by that length and take 0 as malformed, so they agree on what
 * is valid.
 */
#include "engine/Utf8.h"

#include <cstdint>

namespace engine {

namespace {
// Length of the well-formed sequence starting at `i`, 0 when there is none.
size_t sequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return uint8_t(text[i + k]); };
    uint8_t c = byte(0);
    if (c < 0x80) return 1;
    // Continuation bytes, the overlong leads 0xc0 and 0xc1, and 0xf5 upwards all get 0.
    size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    // Has to come before the later bytes are read: a sequence cut off by the end of the text
    // counts as malformed.
    if (n == 0 || i + n > text.size()) return 0;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    uint8_t low = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80;
    uint8_t high = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((byte(k) & 0xc0) != 0x80) return 0;
    return n;
}
}  // namespace

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// `i` must be below text.size(), as the lead byte is read before any length test. On malformed
// input `i` and `cp` stay unchanged, so a looping caller has to move on by itself.
bool nextCodePoint(std::string_view text, size_t& i, char32_t& cp) {
    size_t n = sequenceLength(text, i);
    if (n == 0) return false;
    constexpr uint8_t kLeadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    cp = uint8_t(text[i]) & kLeadBits[n];
    // E2 82 AC gives 0x02, then 0x82, then 0x20ac.
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (uint8_t(text[i + k]) & 0x3f);
    i += n;
    return true;
}

bool isHostSafeText(std::string_view text) {
    // NUL is valid UTF-8, so it needs its own test.
    return text.find('\0') == std::string_view::npos && isValidUtf8(text);
}

std::string toValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(text, i);
        if (n == 0) {
            // Each bad byte becomes one U+FFFD and the scan retries at the next byte: E2 82 41
            // gives two replacements, then "A".
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

}  // namespace engine
