/*
 * Keeps the scene tree: a parent holds counted references to its children, and a child points back
 * with a plain pointer. Children are put in drawing order when inserted, so visit() walks the list
 * without sorting. Entering and leaving the stage spread down the tree and resume or pause a
 * node's scheduled calls, actions and listeners, which are stored in the director's services under
 * the node as target. Opacity and colour are pushed down to the descendants as soon as they
 * change, while a transform is worked out when asked for and then cached.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {

namespace {
uint64_t nextArrival() { return Director::getInstance()->nextOrderOfArrival(); }

// Lower z first, and equal z by arrival: z -1 comes before z 0, and of two at z 0 the one with
// arrival 5 comes before the one with 7.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child may live on through a reference held elsewhere, and must not keep a pointer to this
    // node.
    for (auto& c : children_) c->parent_ = nullptr;
    auto* d = Director::getInstance();
    // The services know this node by its address, so their entries have to go before the memory
    // does.
    d->getActionManager().removeAllActionsFromTarget(this);
    d->getScheduler().unscheduleAllForTarget(this);
    d->getEventDispatcher().removeEventListenersForTarget(this);
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    // A child that has a parent is refused, not moved: it must be removed from the old parent
    // first.
    if (!child || child->parent_ || child == this) return;
    insertChild(child, localZOrder);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // Last, so that onEnter finds the child in the list with its displayed opacity and colour set.
    // Under a parent that is not running, the child enters later, from the parent's own onEnter.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    // A new number on each insertion puts the node behind those of equal z. Among z -1, 0, 0, 2 a
    // new node of z 0 lands at index 3, just before the 2.
    child->orderOfArrival_ = nextArrival();
    child->parent_ = this;
    // Children stay sorted: by z-order, equal z in order of arrival.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child,
                                [](const Node* c, const RefPtr<Node>& other) { return drawsBefore(c, other.get()); });
    children_.insert(pos, RefPtr<Node>(child));
}

void Node::setLocalZOrder(int z) {
    // An unchanged z keeps the node's place among its equals; a changed one sends it behind the
    // others of its new z.
    if (z == localZ_) return;
    if (!parent_) {
        localZ_ = z;
        return;
    }
    // The erase below drops the parent's reference, which may be the last one.
    RefPtr<Node> keep(this);
    auto& siblings = parent_->children_;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const RefPtr<Node>& c) { return c.get() == this; }));
    parent_->insertChild(this, z);
}

// When several children share a tag, the first in drawing order is returned.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    // Can happen while removeAllChildren() runs: it has moved the list away, but children not yet
    // reached still name this node as parent.
    if (it == children_.end()) return;
    RefPtr<Node> keep = *it;  // survives until the end of this call
    // onExit and cleanup run while parent_ is still set, so they can reach the parent. Without
    // cleanup, actions and scheduled calls stay paused and go on when the child enters again.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // onExit may have changed the list; look the child up again.
    it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

// An unknown tag gives null, which removeChild ignores; the same holds for an unknown name.
void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }
void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    // The list is taken away first, so callbacks that add or remove children cannot disturb the
    // loop. A child added meanwhile goes into the emptied list and stays.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeFromParent(bool cleanup) {
    // The parent may have held the last reference, so this node may be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a subtree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        Vec2 ap = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
        // The rightmost step applies first: anchor to the origin, scale, rotate, then move. With
        // size 100 by 40, anchor 0.5, scale 2, no rotation and position (10, 10), the corner (0,
        // 0) goes to (-50, -20), (-100, -40) and then (-90, -30).
        transform_ = AffineTransform::translation(position_.x, position_.y) *
                     AffineTransform::rotationClockwise(rotation_) * AffineTransform::scaling(scaleX_, scaleY_) *
                     AffineTransform::translation(-ap.x, -ap.y);
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last. The product is not cached, and its cost grows with the depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
Vec2 Node::convertToNodeSpace(const Vec2& p) const { return getWorldToNodeTransform().apply(p); }
Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }

Rect Node::getBoundingBox() const {
    // The box is in the parent's coordinates and covers this node's content size, not its
    // children.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect worldRect(const Node* node) {
    const Size& s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace({0, 0});
    const Vec2 b = node->convertToWorldSpace({s.width, s.height});
    // A negative scale can swap the corners: with a.x at 30 and b.x at 10, the rectangle starts at
    // 10 and is 20 wide.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    uint8_t parentOpacity = 255;
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Computed in int, so the product does not overflow, and rounded down: 128 under a parent of
    // 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    // 255 is neutral, so without cascading the children show their own opacity. The same is done
    // with white for colours.
    for (auto& c : children_) c->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& c) {
    color_ = c;
    Color3B parentColor = Color3B::white();
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& pc) {
    displayedColor_ = {static_cast<uint8_t>(color_.r * pc.r / 255), static_cast<uint8_t>(color_.g * pc.g / 255),
                       static_cast<uint8_t>(color_.b * pc.b / 255)};
    for (auto& c : children_) c->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool v) {
    cascadeOpacity_ = v;
    // Setting the unchanged value again recomputes the whole subtree under the new cascade rule.
    setOpacity(opacity_);
}

void Node::setCascadeColorEnabled(bool v) {
    cascadeColor_ = v;
    setColor(color_);
}

bool Node::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    // Being visible is not enough: a detached node can have every visible flag set and still not
    // be on stage.
    return running_;
}

void Node::onEnter() {
    // Set before the children are walked, so a child added during the walk enters at once through
    // addChild; the test in the loop then keeps it from entering twice.
    running_ = true;
    auto* d = Director::getInstance();
    d->getScheduler().resumeTarget(this);
    d->getActionManager().resumeTarget(this);
    d->getEventDispatcher().resumeEventListenersForTarget(this);
    // A child's onEnter may add or remove siblings: walk a snapshot.
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    auto* d = Director::getInstance();
    d->getScheduler().pauseTarget(this);
    d->getActionManager().pauseTarget(this);
    d->getEventDispatcher().pauseEventListenersForTarget(this);
    // Cleared before the children leave, so a child added by one of their callbacks does not enter
    // a node that is leaving.
    running_ = false;
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && c->running_) c->onExit();
}

// Where onExit pauses, this removes for good, through the whole subtree. The snapshot also keeps
// each child alive until its turn.
void Node::cleanup() {
    auto* d = Director::getInstance();
    d->getActionManager().removeAllActionsFromTarget(this);
    d->getScheduler().unscheduleAllForTarget(this);
    d->getEventDispatcher().removeEventListenersForTarget(this);
    auto snapshot = children_;
    for (auto& c : snapshot) c->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Outside the stage the action is added paused and starts with onEnter; the schedule calls
    // below pass the same flag.
    Director::getInstance()->getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() { Director::getInstance()->getScheduler().scheduleUpdate(this, !running_); }
void Node::unscheduleUpdate() { Director::getInstance()->getScheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler().schedule(std::move(cb), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
    // No repeats after the first call, so the callback runs once when the delay has passed.
    schedule(std::move(cb), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler().unscheduleAllForTarget(this); }

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    // Each child is kept alive while it draws, whatever a draw call does; a list changed
    // meanwhile is read again at the next index.
    size_t i = 0;
    // The list is sorted by z, so this loop stops at the first child that is not negative and the
    // second goes on from the same index. Children of z -2, 0 and 3 are drawn as -2, this node, 0,
    // 3.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) RefPtr<Node>(children_[i])->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) RefPtr<Node>(children_[i])->visit(renderer, world);
}

}  // namespace engine
