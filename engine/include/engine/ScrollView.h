#pragma once
// A clipped window (the view) onto a larger container that the finger drags. The
// container is never smaller than the view; a child at (0, 0) of the container sits at
// its bottom. A new scroll view shows the top of its container. Past either end the
// container follows the finger at half speed and springs back on release (bounce).
#include "engine/EventListener.h"
#include "engine/Layer.h"

namespace engine {

class ScrollView : public Node {
public:
    enum class Direction { Vertical, Horizontal, Both };

    // Without a container, an empty one as large as the view.
    static RefPtr<ScrollView> create(const Size& viewSize, Node* container = nullptr);
    using Node::init;
    bool init(const Size& viewSize, Node* container);
    const char* typeName() const override { return "ScrollView"; }

    // Children go into the container (the scroll view's own child is the container).
    void addChild(Node* child) { container_->addChild(child); }
    void addChild(Node* child, int z) { container_->addChild(child, z); }
    void addChild(Node* child, int z, int tag) { container_->addChild(child, z, tag); }
    void addChild(Node* child, int z, const std::string& name) { container_->addChild(child, z, name); }
    Node* getChildByTag(int tag) const { return container_->getChildByTag(tag); }
    Node* getChildByName(const std::string& name) const { return container_->getChildByName(name); }
    void removeChild(Node* child, bool cleanup = true) { container_->removeChild(child, cleanup); }

    // The view: the scroll view's content size. The container's top keeps its distance
    // from the view's top edge when the view changes.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override { setViewSize(size); }

    Node* getContainer() const { return container_.get(); }
    Node* getInnerContainer() const { return container_.get(); }
    void setContainer(Node* container);
    // Grows to the view size when smaller; keeps the container's top edge in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return container_->getContentSize(); }

    // The container's position in the view (its lower-left corner), e.g. y = view height
    // - container height when scrolled to the top.
    Vec2 getContentOffset() const { return container_->getPosition(); }
    // Clamped to the scrollable range unless bounce lets it overshoot while dragging.
    void setContentOffset(const Vec2& offset);
    Vec2 getInnerContainerPosition() const { return getContentOffset(); }
    void setInnerContainerPosition(const Vec2& p) { setContentOffset(p); }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    void jumpToTop();
    void jumpToBottom();

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool b) { bounce_ = b; }
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceable() const { return bounce_; }
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    // Drags and springs settle over frames; true while the container still moves.
    bool isMoving() const { return dragging_ || settling_; }

    // The view's rectangle in world space (axis-aligned bounds).
    Rect getViewRectInWorld() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    Vec2 clampOffset(Vec2 p) const;
    bool began(Touch* touch);
    void moved(Touch* touch);
    void ended();

    RefPtr<Node> container_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = true, touchEnabled_ = true;
    bool dragging_ = false, settling_ = false;
    Vec2 velocity_;   // points per second, measured while dragging
    Vec2 dragMoved_;  // finger movement since the last frame
};

// False when a point lies outside the view of any scroll view above the node: a clipped
// child must not be touchable where it is not drawn.
bool isInsideClippingAncestors(const Node* node, Vec2 worldPoint);

}  // namespace engine
