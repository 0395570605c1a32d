#pragma once
#include <string>
#include <vector>
#include "Options.h"

// Search order: --resources dirs, the generated resources next to the binary, the source
// Resources/ folder.
std::vector<std::string> resourceSearchPaths(const Options& options, const char* argv0);
// --data-dir, else $XDG_DATA_HOME/beefbowl/, else ~/.local/share/beefbowl/, else
// ./beefbowl-data/; always absolute.
std::string defaultDataDir(const Options& options);
