// Reusable pieces of the game's interface look: panels, buttons, badges, coins, ribbons.
#pragma once
#include "Canvas.h"
#include "Palette.h"

namespace assetgen {

// A flat panel: fill, a lighter top band, a darker lip at the bottom and a soft outline.
void panel(const Canvas& c, double x, double y, double w, double h, double r, const Rgb& fill,
           const Rgb& line = pal::outline, double lineWidth = 4);
// A push button with a lip; `pressed` sinks it.
void button(const Canvas& c, double x, double y, double w, double h, const Rgb& fill, const std::string& label,
            double textSize, bool pressed = false);
void coin(const Canvas& c, double cx, double cy, double r, double squeeze = 1.0);
void badge(const Canvas& c, double cx, double cy, double r, const Rgb& fill);
void ribbon(const Canvas& c, double x, double y, double w, double h, const Rgb& fill);
void sparkle(const Canvas& c, double cx, double cy, double r, const Rgb& fill, double alpha = 1.0);
void woodPlanks(const Canvas& c, double x, double y, double w, double h, double plank, bool vertical,
                const Rgb& base);
// Title text in the game's style: white with a thick brown outline.
void title(const Canvas& c, const std::string& s, double x, double y, double size, const Rgb& colour = pal::white,
           const Rgb& line = pal::outline);
void bodyText(const Canvas& c, const std::string& s, double x, double y, double size, double maxWidth,
              const Rgb& colour = pal::ink, Align align = Align::Left);
// A small drawn finger that points down, tip at (x, y).
void finger(const Canvas& c, double x, double y, double scale);

}  // namespace assetgen
