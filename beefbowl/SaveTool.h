#pragma once
// `beefbowl save check|export|import`: looks at, copies out and brings in a save between
// machines. It takes the data folder's lock like a game, so it never writes under one.
#include <iosfwd>
#include <string>
#include <vector>

struct SaveToolRequest {
    std::string command;   // "check", "export" or "import"
    std::string argument;  // check: the folder (may be empty); export, import: the file
    std::string dataDir;   // the data folder, absolute
    std::vector<std::string> searchPaths;  // the master data the summary needs
};

// The process exit status: 0 done, 1 refused or failed, 3 the folder is in use.
int runSaveTool(const SaveToolRequest& request, std::ostream& out, std::ostream& err);
