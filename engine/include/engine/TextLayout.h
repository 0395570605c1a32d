#pragma once
// Line breaking for labels: at explicit newlines, between words of Latin text (at spaces and
// after a hyphen inside a word, never between letters unless a word is wider than the line) and between
// any two characters of Chinese or Japanese text, except that closing punctuation (。，、！？）」
// and the like) never begins a line, opening punctuation (（「 and the like) never ends one and
// a number keeps the measure word or unit after it (30个, 10日元). Of the ways with the fewest
// lines it takes the one that reads best: lines ending at a pause rather than inside a run of
// characters, evenly filled, and no short fragment alone on the last line.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Width of a piece of text in pixels.
using TextMeasure = std::function<int(const std::string&)>;

// Lines of `text` no wider than maxWidth (0: no limit). A word wider than the limit is
// broken between characters; spaces at a break are dropped.
std::vector<std::string> breakLines(const std::string& text, int maxWidth, const TextMeasure& measure);

// Code points of UTF-8 text, one string each; invalid bytes become U+FFFD.
std::vector<std::string> splitUtf8(const std::string& text);

}  // namespace engine
