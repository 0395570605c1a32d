// The resource manifest: one line per resource, "kind path size description"; a description
// that begins with "[words]" marks a picture or frame that carries text.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct Entry {
    std::string kind;  // picture, frame, sheet, effect, music, voice, font, particle
    std::string path;
    int width = 0, height = 0;  // pictures and frames; 0 for the others
    std::string what;
    bool words = false;  // marked "[words]": it carries text, and has an English twin
    int line = 0;
};

// Throws std::runtime_error naming the line of the first malformed entry or duplicate path.
std::vector<Entry> readManifest(const std::string& file);

}  // namespace assetgen
