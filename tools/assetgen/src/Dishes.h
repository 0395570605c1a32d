// The ten dishes of the menu, drawn at any size:
// 0 beef bowl, 1 onion beef bowl, 2 cheese beef bowl, 3 pork bowl, 4 set meal, 5 curry rice,
// 6 raw-egg bowl, 7 grilled salmon, 8 sukiyaki set, 9 iron-plate hamburg set.
#pragma once
#include "Canvas.h"

namespace assetgen {

constexpr int kDishCount = 10;
// Draws dish `id` centred at (cx, cy) fitting a box of width w (height about 0.7 w).
void drawDish(const Canvas& c, int id, double cx, double cy, double w);
const char* dishName(int id, Lang lang);

}  // namespace assetgen
