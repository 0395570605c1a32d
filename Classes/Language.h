#pragma once
// The language the game's texts are shown in: Chinese, or English for players who ask for it
// or whose system speaks it. Chosen once when the program starts and handed to the game
// (GameApplication), which keeps it in the Director and puts the language's resource folders
// ("en/" inside each resource folder) ahead of the others.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Language { Chinese, English };

// "en", "en-US", "en_GB.UTF-8" are English; "zh", "zh-CN", "zh_TW.UTF-8" Chinese; anything else
// (including "C" and "POSIX") no language the game has.
std::optional<Language> languageFromTag(std::string_view tag);

// A list of preferences, best first (the browser's navigator.languages): the first tag that
// names a language the game has; Chinese when none does.
Language languageFromTags(const std::vector<std::string>& tags);

// The system's language as gettext reads it: the first of LANGUAGE (a colon list), LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides; Chinese when it names no language
// the game has. `getenv` is the environment (std::getenv outside tests).
Language languageFromEnvironment(const std::function<const char*(const char*)>& getenv);

// "zh" or "en".
const char* languageTag(Language language);

// The language of the running game (the Director's tag); Chinese until one is chosen.
Language currentLanguage();

// Makes `language` the game's: the Director's tag, and for English each resource folder's
// "en/" folder searched before all the others.
void useLanguage(Language language);
