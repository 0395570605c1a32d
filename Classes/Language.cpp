/*
 * Works out from a tag, a preference list or the environment which of two languages to show, and
 * applies the choice to the Director. The readers build on one another: the environment's value is
 * split into tags, the tags are tried in order, and each is cut to its primary part before
 * comparing. No state is kept here; the running choice is the Director's tag.
 */
#include "Language.h"

#include <algorithm>
#include <cctype>

#include "engine/Director.h"

namespace {
// The language part of a tag: up to the first '-', '_', '.' or '@', lower-cased.
std::string primarySubtag(std::string_view tag) {
    std::string out;
    for (char c : tag) {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}
}  // namespace

std::optional<Language> languageFromTag(std::string_view tag) {
    const std::string primary = primarySubtag(tag);
    if (primary == "en") return Language::English;
    if (primary == "zh") return Language::Chinese;
    return std::nullopt;
}

Language languageFromTags(const std::vector<std::string>& tags) {
    for (const auto& tag : tags)
        if (auto language = languageFromTag(tag)) return *language;
    return Language::Chinese;
}

Language languageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (!value || !*value) continue;
        std::vector<std::string> tags;
        std::string_view list(value);
        // Runs up to and including the size, so the item after the last colon is taken too:
        // "fr:en_GB" gives "fr" and "en_GB", hence English. An empty item matches no language and
        // is passed over.
        for (size_t start = 0; start <= list.size();) {
            size_t colon = list.find(':', start);
            if (colon == std::string_view::npos) colon = list.size();
            tags.emplace_back(list.substr(start, colon - start));
            start = colon + 1;
        }
        // The first value found decides alone: with LANGUAGE unset, LC_ALL=C gives Chinese even if
        // LANG says en_US.
        return languageFromTags(tags);
    }
    return Language::Chinese;
}

const char* languageTag(Language language) { return language == Language::English ? "en" : "zh"; }

Language currentLanguage() {
    return engine::Director::getInstance()->getLanguage() == "en" ? Language::English : Language::Chinese;
}

void useLanguage(Language language) {
    auto* director = engine::Director::getInstance();
    director->setLanguage(languageTag(language));
    if (language != Language::English) return;
    auto& files = director->getFileUtils();
    const std::vector<std::string> before = files.getSearchPaths();
    auto listed = [&](const std::string& dir) { return std::find(before.begin(), before.end(), dir) != before.end(); };
    std::vector<std::string> paths;
    // A folder that already is another's "en/" gets none of its own (a second call changes nothing).
    for (const auto& dir : before)
        if (!listed(dir + "en/") && !(dir.size() > 3 && dir.ends_with("/en/") && listed(dir.substr(0, dir.size() - 3))))
            paths.push_back(dir + "en/");
    // The plain folders follow in their old order: "res/" alone becomes "res/en/", "res/".
    paths.insert(paths.end(), before.begin(), before.end());
    files.setSearchPaths(paths);
}
