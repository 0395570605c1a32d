#include "engine/TextLayout.h"

#include <cstdint>

namespace engine {

namespace {
uint32_t decode(const std::string& ch) {
    auto b = [&](size_t i) { return uint32_t(uint8_t(ch[i])); };
    switch (ch.size()) {
        case 1: return b(0);
        case 2: return (b(0) & 0x1f) << 6 | (b(1) & 0x3f);
        case 3: return (b(0) & 0x0f) << 12 | (b(1) & 0x3f) << 6 | (b(2) & 0x3f);
        default: return (b(0) & 0x07) << 18 | (b(1) & 0x3f) << 12 | (b(2) & 0x3f) << 6 | (b(3) & 0x3f);
    }
}

// Characters after which (and before which) a line may break freely.
bool breaksAnywhere(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF) ||
           (c >= 0x2000 && c <= 0x206F) || (c >= 0x2190 && c <= 0x27BF);  // punctuation, arrows, symbols
}

bool isSpace(const std::string& ch) { return ch == " " || ch == "\t"; }

// Chinese typesetting: these never begin a line...
bool closesText(uint32_t c) {
    static const std::u32string closing = U"。，、．：；！？）］｝"
                                          U"」』】〕〉》〗”’…‥"
                                          U"～),.:;!?]}%";
    return closing.find(char32_t(c)) != std::u32string::npos;
}

// ...and these never end one.
bool opensText(uint32_t c) {
    static const std::u32string opening = U"（［｛「『【〔〈《〖“‘([{";
    return opening.find(char32_t(c)) != std::u32string::npos;
}

struct Token {
    std::string text;
    bool space = false;
    bool wide = false;  // ends in a character that breaks on either side
};

// Words, single wide characters and runs of spaces. Closing punctuation joins the token before
// it and opening punctuation the token after it, so no break can fall next to either.
std::vector<Token> tokenize(const std::vector<std::string>& chars) {
    std::vector<Token> tokens;
    bool joinNext = false;  // the last token ends in opening punctuation
    for (const auto& ch : chars) {
        const uint32_t c = decode(ch);
        bool space = isSpace(ch);
        bool wide = !space && breaksAnywhere(c);
        bool join = !space && !tokens.empty() && !tokens.back().space && (joinNext || closesText(c));
        if (join || (!tokens.empty() && !wide && !tokens.back().wide && tokens.back().space == space)) {
            tokens.back().text += ch;
            tokens.back().wide = wide;
        } else {
            tokens.push_back({ch, space, wide});
        }
        joinNext = !space && opensText(c);
    }
    return tokens;
}

void breakParagraph(const std::string& paragraph, int maxWidth, const TextMeasure& measure,
                    std::vector<std::string>& lines) {
    if (maxWidth <= 0 || measure(paragraph) <= maxWidth) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    auto pushLine = [&] {
        while (!line.empty() && isSpace(std::string(1, line.back()))) line.pop_back();
        lines.push_back(line);
        line.clear();
    };
    // Appends a token that fits, or one too wide for any line, character by character.
    auto place = [&](const Token& t) {
        if (t.space || measure(line + t.text) <= maxWidth) {
            line += t.text;
            return;
        }
        for (const auto& ch : splitUtf8(t.text)) {
            if (!line.empty() && measure(line + ch) > maxWidth) pushLine();
            line += ch;
        }
    };
    const size_t before = lines.size();
    bool atBreak = false;  // spaces right after a break are dropped
    for (const Token& t : tokenize(splitUtf8(paragraph))) {
        if (t.space && atBreak) continue;
        atBreak = false;
        if (!line.empty() && measure(line + t.text) > maxWidth) {
            pushLine();
            if (t.space) {
                atBreak = true;
                continue;
            }
        }
        place(t);
    }
    if (!line.empty() || lines.size() == before) pushLine();
}
}  // namespace

std::vector<std::string> splitUtf8(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        uint8_t c = uint8_t(text[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        bool ok = n > 0 && i + n <= text.size();
        for (size_t k = 1; ok && k < n; ++k) ok = (uint8_t(text[i + k]) & 0xc0) == 0x80;
        if (!ok) {
            out.emplace_back("\xEF\xBF\xBD");
            ++i;
            continue;
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<std::string> breakLines(const std::string& text, int maxWidth, const TextMeasure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        breakParagraph(paragraph, maxWidth, measure, lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace engine
