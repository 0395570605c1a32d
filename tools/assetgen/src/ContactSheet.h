// Pages of thumbnails of every picture and sheet frame, each with its name.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

// Writes contact_NN.png pages into outDir; returns the number of pages. In English, only the
// pictures with words, from the English set in resDir/en.
int writeContactSheets(const std::vector<Entry>& entries, const std::string& resDir, const std::string& outDir,
                       Lang lang = Lang::Zh);

}  // namespace assetgen

namespace assetgen {
// A mock-up of the shop floor built from the pack with the game's layout, for checking the art.
void writeShopPreview(const std::string& resDir, const std::string& outFile, int interior, int scenery, bool doorsOpen);
}  // namespace assetgen
