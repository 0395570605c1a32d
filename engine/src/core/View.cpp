/*
 * Fits a design area into the real frame with one scale for both axes, centres it, and maps frame
 * pixels back to design points.
 */
#include "engine/View.h"

#include <algorithm>

namespace engine {

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    design_ = {w, h};
    policy_ = policy;
}

float View::getScale() const {
    if (design_.width <= 0 || design_.height <= 0) return 1;
    float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
    // A 960 x 640 design in a 1920 x 1080 frame has ratios 2 and 1.6875: NoBorder takes 2 and
    // overflows in height, the rest take 1.6875 and leave side bars.
    return policy_ == ResolutionPolicy::NoBorder ? std::max(sx, sy) : std::min(sx, sy);
}

Vec2 View::getViewportOrigin() const {
    float s = getScale();
    return {(frame_.width - design_.width * s) / 2, (frame_.height - design_.height * s) / 2};
}

Vec2 View::frameToDesign(Vec2 pixel) const {
    float s = getScale();
    Vec2 o = getViewportOrigin();
    return {(pixel.x - o.x) / s, design_.height - (pixel.y - o.y) / s};
}

}  // namespace engine
