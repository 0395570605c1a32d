#pragma once
// The desktop icons: one picture of the pack, centred on a clear square at each size. The web
// app's icons: the beef bowl of the splash on its round plate, alone (corners clear) and, for
// launchers that cut icons to a shape of their own, on the splash's sunburst filling the square.
#include <string>
#include <vector>

namespace assetgen {

// Writes OUT/NxN/apps/NAME.png for every size; throws when the picture cannot be read.
void writeIcons(const std::string& picture, const std::string& out, const std::string& name,
                const std::vector<int>& sizes);

// Writes OUT/icon-N.png (the plate) and OUT/icon-maskable-N.png (the plate inside the central
// circle of 80 % that every launcher's mask keeps) for every size.
void writeWebIcons(const std::string& out, const std::vector<int>& sizes);

}  // namespace assetgen
