/*
 * Picks a text's language and replaces each "{}" with the next value, left to right.
 */
#include "Texts.h"

std::string tr(Language language, const Text& text, std::initializer_list<std::string_view> values) {
    std::string_view pattern = text.in(language);
    std::string out;
    auto value = values.begin();
    for (size_t at = 0; at < pattern.size();) {
        size_t hole = pattern.find("{}", at);
        // Without values left, the remaining pattern is copied as it is, "{}" included; surplus
        // values are ignored.
        if (hole == std::string_view::npos || value == values.end()) {
            out += pattern.substr(at);
            break;
        }
        out += pattern.substr(at, hole - at);
        out += *value++;
        at = hole + 2;
    }
    return out;
}

std::string tr(const Text& text, std::initializer_list<std::string_view> values) {
    return tr(currentLanguage(), text, values);
}
