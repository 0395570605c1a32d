/*
 * Shows a container node through a clipped view and scrolls it by moving the container. Drags move
 * it directly and add up the distance; update turns that distance into a speed each frame and,
 * after release, runs the glide and the spring back until the container rests. The container's
 * position is the scroll offset, and the container is kept at least as large as the view.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>
#include "TouchClaim.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

namespace {
// How fast a released drag slows down (fraction of speed kept per second) and how fast
// an overshoot springs back (per second).
constexpr float kDecelerationPerSecond = 0.02f;
constexpr float kSpringPerSecond = 12.f;
// A glide slower than this many units per second counts as finished.
constexpr float kStopSpeed = 10.f;
}  // namespace

RefPtr<ScrollView> ScrollView::create(const Size& viewSize, Node* container) {
    return makeRef<ScrollView>(viewSize, container);
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    // Must precede setContainer, which sizes and places the container by the view.
    Node::setContentSize(viewSize);
    RefPtr<Node> c = container;
    if (!c) c = Layer::create();
    setContainer(c.get());
    // A cancelled touch ends the drag just as a release does, so the container still glides or
    // springs back.
    listener_ = listenForTouches(this, {[this](Touch* t) { return began(t); }, [this](Touch* t) { moved(t); },
                                        [this](Touch*) { ended(); }, [this](Touch*) { ended(); }});
    return true;
}

void ScrollView::setContainer(Node* container) {
    // Null is ignored, so a container once set can be replaced but not taken away.
    if (!container || container == container_.get()) return;
    if (container_) Node::removeChild(container_.get());
    container_ = container;
    // Offsets are measured from the container's lower left corner, whatever its anchor point.
    container->setIgnoreAnchorPointForPosition(true);
    Node::addChild(container);
    const Size& view = getContentSize();
    Size s = container->getContentSize();
    container->setContentSize({std::max(s.width, view.width), std::max(s.height, view.height)});
    jumpToTop();
}

// The offset at which the container's top and right edges meet the view's: a 300 high view on a
// 1000 high container gives y = -700. A container no larger than the view gives 0.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getContentSize();
    const Size& inner = container_->getContentSize();
    return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(const Vec2& offset) {
    // Only a drag in progress with bounce on may leave the container past its ends.
    container_->setPosition(dragging_ && bounce_ ? offset : clampOffset(offset));
}

void ScrollView::jumpToTop() {
    const Size& view = getContentSize();
    Vec2 p = container_->getPosition();
    // y grows upwards, so the top of the content shows at the lowest offset and the bottom at 0.
    container_->setPosition(p.x, view.height - container_->getContentSize().height);
}

void ScrollView::jumpToBottom() { container_->setPosition(container_->getPosition().x, 0); }

void ScrollView::setViewSize(const Size& size) {
    if (!container_) {
        Node::setContentSize(size);
        return;
    }
    // Distance of the container's top below the view's top, kept across the change.
    float topGap = getContentSize().height - (container_->getPositionY() + container_->getContentSize().height);
    Node::setContentSize(size);
    Size inner = container_->getContentSize();
    container_->setContentSize({std::max(inner.width, size.width), std::max(inner.height, size.height)});
    // With view height 300 and a 1000 high container at y = -600, topGap is 300 - 400 = -100.
    // Growing the view to 400 gives y = 400 - 1000 + 100 = -500, which still hides 100 units above
    // the view.
    Vec2 p(container_->getPositionX(), size.height - container_->getContentSize().height - topGap);
    container_->setPosition(clampOffset(p));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // The container grows or shrinks at its bottom while the visible top stays put. In a 300 high
    // view, a container at y = -600 that goes from 1000 to 1200 high moves to 300 - 1200 + 100 =
    // -800.
    float topGap = view.height - (container_->getPositionY() + container_->getContentSize().height);
    container_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    Vec2 p(container_->getPositionX(), view.height - container_->getContentSize().height - topGap);
    container_->setPosition(clampOffset(p));
}

Rect ScrollView::getViewRectInWorld() const {
    const Size& s = getContentSize();
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

void ScrollView::onEnter() {
    Node::onEnter();
    // The speed measurement, the glide and the spring back all run in update.
    scheduleUpdate();
}

void ScrollView::onExit() {
    dragging_ = false;
    settling_ = false;
    Node::onExit();
}

bool ScrollView::began(Touch* touch) {
    if (!touchEnabled_ || dragging_ || !isVisibleOnStage()) return false;
    Vec2 p = touch->getLocation();
    if (!getViewRectInWorld().containsPoint(p) || !isInsideClippingAncestors(this, p)) return false;
    dragging_ = true;
    // A new touch stops a glide or spring back where it is.
    settling_ = false;
    velocity_ = {};
    dragMoved_ = {};
    return true;
}

void ScrollView::moved(Touch* touch) {
    if (!dragging_) return;
    // The finger's move in this node's space (the view may be scaled).
    Vec2 a = convertToNodeSpace(touch->getPreviousLocation()), b = convertToNodeSpace(touch->getLocation());
    Vec2 d = b - a;
    if (direction_ == Direction::Vertical) d.x = 0;
    if (direction_ == Direction::Horizontal) d.y = 0;
    Vec2 p = container_->getPosition();
    Vec2 next = p + d;
    Vec2 inside = clampOffset(next);
    if (!bounce_) {
        next = inside;
    } else {
        // Beyond an end the container follows the finger at half speed.
        if (inside.x != next.x) next.x = p.x + d.x * 0.5f;
        // With the lowest offset at -700 and the container there, a 20 unit pull further down
        // gives -720. That is clamped to -700, so it differs and the container goes to -710.
        if (inside.y != next.y) next.y = p.y + d.y * 0.5f;
    }
    // The distance really moved, after clamping or halving, feeds the speed, rather than the
    // finger's own distance.
    d = next - p;
    container_->setPosition(next);
    dragMoved_ += d;
}

void ScrollView::ended() {
    if (!dragging_) return;
    dragging_ = false;
    settling_ = true;
}

void ScrollView::update(float dt) {
    // Also keeps the division by dt below from dividing by zero.
    if (dt <= 0) return;
    if (dragging_) {
        // Speed of the finger, smoothed over the last frames.
        Vec2 v = dragMoved_ * (1 / dt);
        // Averaging halves the old speed each frame: a steady 100 units per second from rest reads
        // 50, 75, 87.5. A finger held still before release lets the speed fade the same way.
        velocity_ = velocity_ * 0.5f + v * 0.5f;
        // Several moves can fall into one frame, so they are summed and the sum restarts here.
        dragMoved_ = {};
        return;
    }
    if (!settling_) return;
    Vec2 p = container_->getPosition();
    Vec2 target = clampOffset(p);
    if (!(target == p)) {
        // Spring back from an overshoot.
        velocity_ = {};
        // The cap at 1 keeps a long frame from jumping past the target. At dt = 1/60 the container
        // covers 0.2 of the remaining way.
        float k = std::min(1.f, kSpringPerSecond * dt);
        Vec2 next = p + (target - p) * k;
        // Each step covers only part of the way, so the last half unit is closed at once.
        if ((target - next).length() < 0.5f) next = target;
        container_->setPosition(next);
        return;
    }
    // Reached only when the container is within its ends, so settling can't stop during an
    // overshoot.
    if (velocity_.length() < kStopSpeed) {
        settling_ = false;
        velocity_ = {};
        return;
    }
    Vec2 next = p + velocity_ * dt;
    // The power of dt makes the slowdown independent of the frame rate: after one second 0.02 of
    // the speed is left, whatever the number of steps.
    velocity_ = velocity_ * std::pow(kDecelerationPerSecond, dt);
    Vec2 clampedNext = clampOffset(next);
    if (!bounce_ && !(clampedNext == next)) velocity_ = {};
    // With bounce the glide may run past an end; the next update then finds the container outside
    // and springs it back.
    container_->setPosition(bounce_ ? next : clampedNext);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const Size& s = getContentSize();
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    // The clip must cover the children's drawing and be popped once for each push, so a hidden
    // view returns before pushing. `world` serves the clip alone; Node::visit gets the parent's
    // transform.
    renderer.pushClip(world.applyToRect(Rect(0, 0, s.width, s.height)));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

// Tests each scroll view above the node, nested ones included, but not the node itself, which is
// why ScrollView::began checks its own rectangle separately. A null node gives true.
bool isInsideClippingAncestors(const Node* node, Vec2 worldPoint) {
    for (const Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (auto* sv = dynamic_cast<const ScrollView*>(p))
            if (!sv->getViewRectInWorld().containsPoint(worldPoint)) return false;
    return true;
}

}  // namespace engine
