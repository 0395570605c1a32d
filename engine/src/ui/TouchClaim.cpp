/*
 * Connects a node's touch phases to one swallowing listener and tests world points against a
 * node's content rectangle.
 */
#include "TouchClaim.h"

#include "engine/Director.h"

namespace engine {

// Each function is moved into the listener, which then owns it. All four must be set, since they
// are called without a test and an empty std::function throws.
RefPtr<EventListenerTouchOneByOne> listenForTouches(Node* node, TouchPhases phases) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [began = std::move(phases.began)](Touch* t, Event*) { return began(t); };
    listener->onTouchMoved = [moved = std::move(phases.moved)](Touch* t, Event*) { moved(t); };
    listener->onTouchEnded = [ended = std::move(phases.ended)](Touch* t, Event*) { ended(t); };
    listener->onTouchCancelled = [cancelled = std::move(phases.cancelled)](Touch* t, Event*) { cancelled(t); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(), node);
    return listener;
}

bool isOnContent(const Node& node, Vec2 world) {
    const Size& s = node.getContentSize();
    // Taking the point into node space keeps the test exact for a scaled or rotated node.
    return Rect(0, 0, s.width, s.height).containsPoint(node.convertToNodeSpace(world));
}

}  // namespace engine
