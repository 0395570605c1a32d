/*
 * Turns numbers and raw bytes into text for the recording's lines and back, answering malformed
 * text with an empty optional.
 */
#include "RecordingText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::recording {

std::string exact(double v) {
    // Room enough: -0x1.fffffffffffffp+1023, among the longest values, takes 24 characters.
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Refuses leftover text, as in "1.5x", and also infinity and NaN.
    if (*end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, or a byte from 128 up could give a negative index.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> fromHex(const std::string& hex) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // Two digits make one byte: "7f" gives 7 * 16 + 15 = 127. Capitals are refused, as toHex
    // writes none.
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

}  // namespace engine::recording
