#pragma once
// What the engine's touchable nodes (buttons, menus, scroll views) share: a one-by-one
// touch listener that swallows what it claims and hands each phase to the node, and the
// test whether a point falls on a node's content rectangle.
#include <functional>
#include "engine/EventListener.h"
#include "engine/Node.h"

namespace engine {

struct TouchPhases {
    std::function<bool(Touch*)> began;  // true: the touch is the node's from now on
    std::function<void(Touch*)> moved, ended, cancelled;
};

// Registered with the node's place in the scene graph as its priority.
RefPtr<EventListenerTouchOneByOne> listenForTouches(Node* node, TouchPhases phases);

// Whether a world point lies on the node's content rectangle (its own transform applied).
bool isOnContent(const Node& node, Vec2 world);

}  // namespace engine
