#pragma once
// Buttons inside scroll lists count as tapped only when the list moved less than 5 points
// between the touch's start and its end, so a drag over a button scrolls instead.
#include <functional>

namespace engine {
class Button;
class ScrollView;
}  // namespace engine

class ScrollTap {
public:
    static constexpr float kTolerance = 5;

    // Makes a button inside a scroll list call onTap on a tap, never on a drag. The button
    // lets its touches through, so the list under it still scrolls.
    static void attach(engine::Button* button, std::function<void()> onTap);

private:
    // When a touch on a button inside the list begins: the list's scroll start y.
    void begin(const engine::ScrollView* view);
    // When it ends: whether it was a tap.
    bool isTap(const engine::ScrollView* view) const;

    static float offsetOf(const engine::ScrollView* view);
    float startY_ = 0;
};
