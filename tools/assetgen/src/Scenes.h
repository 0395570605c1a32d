// Larger drawings shared by several pictures: skies, street sceneries, the shop front and room.
#pragma once
#include "Canvas.h"

namespace assetgen {

enum class Sky { Day, Evening, Night, Rainbow };
void drawSky(const Canvas& c, Sky sky, double x, double y, double w, double h);
// Street scenery 0 (small town), 1 (shopping street), 2 (big city); horizon at `ground`.
void drawStreet(const Canvas& c, int id, double w, double ground, double bottom);
// The shop seen from outside with its sign and shutter or doors.
void drawShopFront(const Canvas& c, double x, double y, double w, double h, bool shutterDown);
void drawShutter(const Canvas& c, double x, double y, double w, double h);
// The shop's inside wall, floor and openings (interior 0 plain, 1 enlarged).
void drawInterior(const Canvas& c, int id, bool cutOpenings);
void drawCounter(const Canvas& c, int id, double w, double h);

// Geometry of the shop floor's back wall, in picture pixels from the top-left of 640 x 1136.
struct WallLayout {
    static constexpr double doorX = 210, doorW = 220, doorTop = 166, doorBottom = 366;
    static constexpr double winTop = 182, winBottom = 316, winW = 74, winLeftX = 18, winRightX = 548;
    static constexpr double floorY = 366;
};

}  // namespace assetgen
