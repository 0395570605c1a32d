#pragma once
// The desktop icons: one picture of the pack, centred on a clear square at each size.
#include <string>
#include <vector>

namespace assetgen {

// Writes OUT/NxN/apps/NAME.png for every size; throws when the picture cannot be read.
void writeIcons(const std::string& picture, const std::string& out, const std::string& name,
                const std::vector<int>& sizes);

}  // namespace assetgen
