// The fifteen girls of the phone-wife screen, drawn as bust-ups with six faces:
// 0 smile, 1 happy, 2 shy, 3 surprised, 4 pouting, 5 in love.
#pragma once
#include "Canvas.h"

namespace assetgen {

constexpr int kGirlCount = 15;
constexpr int kGirlFaces = 6;

// Draws girl `id` with `face` so that her head fills the box (x, y, w, h) as a bust-up.
void drawGirl(const Canvas& c, int id, int face, double x, double y, double w, double h);
// The face region of drawGirl with the same box, for the face overlays.
void girlFaceEllipse(double x, double y, double w, double h, double& cx, double& cy, double& rx, double& ry);
Rgb girlThemeColour(int id);

}  // namespace assetgen
