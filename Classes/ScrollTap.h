#pragma once
// Buttons inside scroll lists count as tapped only when the list moved less than 5 points
// between the touch's start and its end, so a drag over a button scrolls instead.
#include "engine/ScrollView.h"

class ScrollTap {
public:
    static constexpr float kTolerance = 5;

    // When a touch on a button inside the list begins: the list's scroll start y.
    void begin(const engine::ScrollView* view) { startY_ = offsetOf(view); }
    // When it ends: whether it was a tap.
    bool isTap(const engine::ScrollView* view) const {
        const float d = startY_ - offsetOf(view);
        return -kTolerance < d && d < kTolerance;
    }

private:
    static float offsetOf(const engine::ScrollView* view) { return view ? view->getInnerContainerPosition().y : 0.0f; }
    float startY_ = 0;
};
