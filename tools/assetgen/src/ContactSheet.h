// Pages of thumbnails of every picture and sheet frame, each with its name.
#pragma once
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

// Writes contact_NN.png pages into outDir; returns the number of pages.
int writeContactSheets(const std::vector<Entry>& entries, const std::string& resDir, const std::string& outDir);

}  // namespace assetgen

namespace assetgen {
// A mock-up of the shop floor built from the pack with the game's layout, for checking the art.
void writeShopPreview(const std::string& resDir, const std::string& outFile, int interior, int scenery, bool doorsOpen);
}  // namespace assetgen
