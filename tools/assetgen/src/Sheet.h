// Packs frames into the shared sprite sheet: a frame-list plist and a zlib-wrapped PVR texture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct SheetFrame {
    std::string name;
    int width = 0, height = 0;     // source size
    std::vector<uint8_t> rgba;     // straight RGBA, rows from the top
};

struct PackedSheet {
    std::string plist;
    std::vector<uint8_t> ccz;
    int width = 0, height = 0;
};

// Trims transparent borders, packs the frames in shelves and encodes both files.
PackedSheet packSheet(std::vector<SheetFrame> frames, const std::string& textureName);

}  // namespace assetgen
