// Chinese line breaking: no line begins with closing punctuation, none ends with opening.
#include <set>
#include <string>

#include "Screen.h"
#include "engine/TextLayout.h"

namespace {

const std::set<std::string>& closing() {
    // Each mark is a string, not a char, because it takes several bytes in UTF-8.
    static const std::set<std::string> marks = {"。", "，", "、", "！", "？", "）", "」", "』", "…", "；", "：", "》", "】"};
    return marks;
}

const std::set<std::string>& opening() {
    static const std::set<std::string> marks = {"（", "「", "『", "《", "【"};
    return marks;
}

}  // namespace

void checkLineBreaks(const Screen& screen, std::vector<Finding>& out) {
    for (const auto& text : screen.texts) {
        const auto& lines = text.label->getLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            // Splitting into whole characters lets front() and back() be looked up in the sets; an
            // empty line has neither and is skipped.
            auto chars = engine::splitUtf8(lines[i]);
            if (chars.empty()) continue;
            if (i > 0 && closing().count(chars.front()))
                out.push_back(screen.finding("line-break", text.label,
                                             "line " + std::to_string(i + 1) + " \"" + lines[i] + "\" begins with " + chars.front()));
            if (i + 1 < lines.size() && opening().count(chars.back()))
                out.push_back(screen.finding("line-break", text.label,
                                             "line " + std::to_string(i + 1) + " \"" + lines[i] + "\" ends with " + chars.back()));
        }
    }
}
