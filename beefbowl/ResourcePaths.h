#pragma once
#include <optional>
#include <string>
#include <vector>
#include "Options.h"

// Search order: --resources dirs, the generated resources next to the binary, the source
// Resources/ folder.
std::vector<std::string> resourceSearchPaths(const Options& options, const char* argv0);
// --data-dir, else $XDG_DATA_HOME/beefbowl/, else ~/.local/share/beefbowl/ (relative values
// are ignored); always absolute. Nothing, with the reason, when there is no home to use: the
// folder never depends on where the game was started.
std::optional<std::string> defaultDataDir(const Options& options, std::string& error);
