// The resource manifest: one line per resource, "kind path size description".
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct Entry {
    std::string kind;  // picture, frame, sheet, effect, music, voice, font, particle
    std::string path;
    int width = 0, height = 0;  // pictures and frames; 0 for the others
    std::string what;
    int line = 0;
};

// Throws std::runtime_error naming the line of the first malformed entry or duplicate path.
std::vector<Entry> readManifest(const std::string& file);

}  // namespace assetgen
