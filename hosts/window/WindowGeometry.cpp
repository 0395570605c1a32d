/*
 * Stores the window's place as one line of four integers and takes it back only if each is within
 * bounds.
 */
#include "WindowGeometry.h"

#include <sstream>
#include "engine/FileUtils.h"

namespace {
constexpr int kMinSide = 100, kMaxSide = 16384, kMaxOffset = 65536;
}

std::optional<WindowGeometry> WindowGeometry::read(const std::string& path) {
    auto text = engine::FileUtils::readRegularFile(path, engine::ReadLimit::kWindowPlace);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    WindowGeometry g;
    std::string extra;
    // Exactly four integers: "10 20 640 1136" passes, a missing number or a fifth word does not.
    if (!(in >> g.x >> g.y >> g.width >> g.height) || (in >> extra)) return std::nullopt;
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    // Offsets may be negative, as on a monitor left of the main one; a side of 99 is refused, 100
    // accepted.
    if (!within(g.width, kMinSide, kMaxSide) || !within(g.height, kMinSide, kMaxSide) ||
        !within(g.x, -kMaxOffset, kMaxOffset) || !within(g.y, -kMaxOffset, kMaxOffset))
        return std::nullopt;
    return g;
}

bool WindowGeometry::write(const std::string& path) const {
    std::ostringstream out;
    out << x << ' ' << y << ' ' << width << ' ' << height << '\n';
    return engine::FileUtils::writeFileAtomically(path, out.str());
}
