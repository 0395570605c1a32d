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

// Letters of Latin text (ASCII, Latin-1 and Latin Extended): a hyphen between two of them is
// a place to break ("light-|hearted"), after the hyphen.
bool isLatinLetter(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool isDigit(uint32_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }

bool isIdeograph(uint32_t c) { return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF); }

// Where a sentence pauses: a line may end here without cutting a word.
bool pausesText(uint32_t c) {
    static const std::u32string pausing = U"。，、．：；！？）］｝」』】〕〉》〗”’…～";
    return pausing.find(char32_t(c)) != std::u32string::npos;
}

// Units of more than one character that follow a number.
bool isTwoCharacterUnit(uint32_t first, uint32_t second) { return first == U'日' && second == U'元'; }

struct Token {
    std::string text;
    bool space = false;
    bool wide = false;   // ends in a character that breaks on either side
    uint32_t first = 0;  // its first and last characters
    uint32_t last = 0;
};

// Words (a hyphenated word one per part, the hyphen ending the first), single wide characters
// and runs of spaces. Closing punctuation joins the token before it and opening punctuation the
// token after it, so no break can fall next to either; a number keeps the measure word or unit
// after it ("30个", "10日元").
std::vector<Token> tokenize(const std::vector<std::string>& chars) {
    std::vector<Token> tokens;
    bool joinNext = false;  // the last token ends in opening punctuation
    for (size_t i = 0; i < chars.size(); ++i) {
        const std::string& ch = chars[i];
        const uint32_t c = decode(ch);
        bool space = isSpace(ch);
        bool wide = !space && breaksAnywhere(c);
        bool afterWord = !space && !tokens.empty() && !tokens.back().space;
        bool measureWord = afterWord && isDigit(tokens.back().last) && isIdeograph(c);
        bool join = afterWord && (joinNext || closesText(c) || measureWord);
        bool afterHyphen = afterWord && isLatinLetter(c) && tokens.back().last == '-' && tokens.back().text.size() > 1 &&
                           isLatinLetter(decode(splitUtf8(tokens.back().text).rbegin()[1]));
        if (!afterHyphen &&
            (join || (!tokens.empty() && !wide && !tokens.back().wide && tokens.back().space == space))) {
            tokens.back().text += ch;
            tokens.back().wide = wide;
            tokens.back().last = c;
        } else {
            tokens.push_back({ch, space, wide, c, c});
        }
        if (measureWord && i + 1 < chars.size() && isTwoCharacterUnit(c, decode(chars[i + 1]))) {
            tokens.back().text += chars[++i];
            tokens.back().last = decode(chars[i]);
        }
        joinNext = !space && opensText(tokens.back().last);
    }
    return tokens;
}

// A token wider than any line is cut into its characters, each a place to break.
std::vector<Token> splitOverwide(const std::vector<Token>& tokens, int maxWidth, const TextMeasure& measure) {
    std::vector<Token> out;
    for (const Token& t : tokens) {
        if (t.space || measure(t.text) <= maxWidth) {
            out.push_back(t);
            continue;
        }
        for (const auto& ch : splitUtf8(t.text)) {
            const uint32_t c = decode(ch);
            out.push_back({ch, false, true, c, c});
        }
    }
    return out;
}

// How much a break between two tokens costs the reader: nothing at a space, after a pause or
// before an opening mark; one unit anywhere else, which may cut a word or a phrase ("每洗|30个").
constexpr double kMidWordBreak = 1.0;
// A line's unused room, squared and weighed so that a pause is worth leaving about half a line.
constexpr double kSlackWeight = 4.0;
// A last line of one or two characters, narrower than this part of the width, reads as a stray
// fragment ("吧！"); a longer one is left alone, since pulling characters down to it would cut
// the word before it.
constexpr double kShortLastLine = 0.3;
constexpr size_t kShortLastLineChars = 2;
constexpr double kShortLastLinePenalty = 2.0;
// Longer paragraphs are broken greedily: the search looks at every pair of break places.
constexpr size_t kMaxSearchedTokens = 400;

double breakCost(const Token& before, const Token& after) {
    if (before.space || after.space || pausesText(before.last) || opensText(after.first)) return 0;
    if (before.last == '-' && isLatinLetter(after.first)) return 0;
    return kMidWordBreak;
}

// The text of tokens [from, to) as one line: spaces at a break are dropped, a leading space of
// the paragraph stays.
std::string lineText(const std::vector<Token>& tokens, size_t from, size_t to) {
    if (from > 0)
        while (from < to && tokens[from].space) ++from;
    while (to > from && tokens[to - 1].space) --to;
    std::string line;
    for (size_t k = from; k < to; ++k) line += tokens[k].text;
    return line;
}

// The fewest lines, and among those the breaks that cost least: breaks at pauses rather than
// inside words, lines filled evenly, no stray fragment on the last line.
std::vector<size_t> bestBreaks(const std::vector<Token>& tokens, int maxWidth, const TextMeasure& measure) {
    struct Way {
        size_t lines = SIZE_MAX;
        double cost = 0;
        size_t from = 0;
        // On a tie the later break wins: the earlier lines stay full.
        bool better(size_t l, double c) const { return l < lines || (l == lines && c < cost + 1e-9); }
    };
    const size_t n = tokens.size();
    std::vector<Way> best(n + 1);
    best[0] = {0, 0, 0};
    for (size_t from = 0; from < n; ++from) {
        if (best[from].lines == SIZE_MAX) continue;
        for (size_t to = from + 1; to <= n; ++to) {
            const std::string line = lineText(tokens, from, to);
            const int width = measure(line);
            if (width > maxWidth && to > from + 1) break;
            if (to < n && tokens[to].space) continue;  // the break comes after the spaces
            double cost = best[from].cost;
            if (to < n) {
                const double slack = double(maxWidth - width) / maxWidth;
                cost += kSlackWeight * slack * slack + breakCost(tokens[to - 1], tokens[to]);
            } else if (from > 0 && width < kShortLastLine * maxWidth &&
                       splitUtf8(line).size() <= kShortLastLineChars) {
                cost += kShortLastLinePenalty;
            }
            if (best[to].better(best[from].lines + 1, cost)) best[to] = {best[from].lines + 1, cost, from};
        }
    }
    std::vector<size_t> starts;
    for (size_t at = n; at > 0; at = best[at].from) starts.insert(starts.begin(), best[at].from);
    return starts;
}

std::vector<size_t> greedyBreaks(const std::vector<Token>& tokens, int maxWidth, const TextMeasure& measure) {
    std::vector<size_t> starts{0};
    for (size_t k = 1; k < tokens.size(); ++k)
        if (!tokens[k].space && measure(lineText(tokens, starts.back(), k + 1)) > maxWidth) starts.push_back(k);
    return starts;
}

void breakParagraph(const std::string& paragraph, int maxWidth, const TextMeasure& measure,
                    std::vector<std::string>& lines) {
    if (maxWidth <= 0 || measure(paragraph) <= maxWidth) {
        lines.push_back(paragraph);
        return;
    }
    const std::vector<Token> tokens = splitOverwide(tokenize(splitUtf8(paragraph)), maxWidth, measure);
    const std::vector<size_t> starts = tokens.size() <= kMaxSearchedTokens ? bestBreaks(tokens, maxWidth, measure)
                                                                           : greedyBreaks(tokens, maxWidth, measure);
    for (size_t k = 0; k < starts.size(); ++k)
        lines.push_back(lineText(tokens, starts[k], k + 1 < starts.size() ? starts[k + 1] : tokens.size()));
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
