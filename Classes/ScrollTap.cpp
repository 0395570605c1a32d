/*
 * Tells a tap from a drag by comparing the list's inner container position at touch start and
 * touch end. Each attached button gets its own ScrollTap, kept alive by the listener's shared
 * pointer: Began stores the y, Ended compares it.
 */
#include "ScrollTap.h"

#include <memory>

#include "engine/Button.h"
#include "engine/ScrollView.h"

namespace {
// The list a button stands in: its nearest scroll-view ancestor.
const engine::ScrollView* listOf(const engine::Node* node) {
    for (const engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (const auto* view = dynamic_cast<const engine::ScrollView*>(n)) return view;
    return nullptr;
}
}  // namespace

void ScrollTap::attach(engine::Button* button, std::function<void()> onTap) {
    button->setSwallowTouches(false);
    auto tap = std::make_shared<ScrollTap>();
    button->addTouchEventListener([tap, onTap = std::move(onTap)](engine::Button* sender, engine::Button::TouchEventType type) {
        const engine::ScrollView* view = listOf(sender);
        // A button with no scroll-view ancestor never fires onTap.
        if (!view) return;
        if (type == engine::Button::TouchEventType::Began) {
            tap->begin(view);
        } else if (type == engine::Button::TouchEventType::Ended && tap->isTap(view)) {
            onTap();
        }
    });
}

void ScrollTap::begin(const engine::ScrollView* view) { startY_ = offsetOf(view); }

bool ScrollTap::isTap(const engine::ScrollView* view) const {
    // A move from -300 to -304 gives 4 and is a tap; exactly 5 is already a drag.
    const float d = startY_ - offsetOf(view);
    return -kTolerance < d && d < kTolerance;
}

float ScrollTap::offsetOf(const engine::ScrollView* view) { return view ? view->getInnerContainerPosition().y : 0.0f; }
