#pragma once
// Command-line options of the desktop game and the headless runner.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Language.h"

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    // Debug lines too (also BEEFBOWL_LOG=debug); by default only warnings and errors.
    bool verbose = false;
    // Headless: a tap or swipe that reaches no listener stops the script.
    bool strict = false;
    std::string dataDir;
    std::vector<std::string> resourceDirs;
    std::optional<int64_t> time;
    uint32_t seed = 1;
    std::string script;
    // Records the run into this file (the window also takes BEEFBOWL_RECORD); empty: none.
    std::string record;
    uint64_t recordLimit = 64ull << 20;
    // Headless: replays this recording, up to frame `until` when set.
    std::string replay;
    std::optional<uint64_t> until;
    // A developer screen to open instead of the game's first scene ("claimtest"); empty: none.
    std::string scene;
    // Headless soak run of that many simulated days (fractions allowed); 0: none.
    double botDays = 0;
    // `beefbowl save check|export|import ARG`: the save tool instead of the game.
    std::string saveCommand, saveArgument;
    // --lang; unset: BEEFBOWL_LANG, else the system's language (chosenLanguage).
    std::optional<Language> language;
};

// The language the game plays in: --lang, else BEEFBOWL_LANG ("en" or "zh"), else the system's.
// `warning` tells of a BEEFBOWL_LANG that names no language the game has (it is then passed over).
Language chosenLanguage(const Options& options, const std::function<const char*(const char*)>& getenv,
                        std::string& warning);

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usageText();
