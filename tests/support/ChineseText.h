#pragma once
// Whether a text holds a Chinese character: CJK ideographs and radicals, CJK and full-width
// punctuation (the ideographic space included), compatibility ideographs, the supplementary
// ideograph planes.
#include <cstdint>
#include <string>

#include "engine/TextLayout.h"

inline bool isChineseCharacter(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

inline bool hasChinese(const std::string& text) {
    for (const auto& ch : engine::splitUtf8(text)) {
        const auto b = [&](size_t i) { return uint32_t(uint8_t(ch[i])); };
        uint32_t c = 0;
        if (ch.size() == 3) c = (b(0) & 0x0f) << 12 | (b(1) & 0x3f) << 6 | (b(2) & 0x3f);
        else if (ch.size() == 4) c = (b(0) & 0x07) << 18 | (b(1) & 0x3f) << 12 | (b(2) & 0x3f) << 6 | (b(3) & 0x3f);
        if (isChineseCharacter(c)) return true;
    }
    return false;
}
