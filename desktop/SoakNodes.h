#pragma once
// Looking at the screen the way the soak bot's finger needs it: where a node is, what
// shows, and the few nodes it looks for by their pictures.
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace soak {

// Centre of a node in world (design) coordinates.
engine::Vec2 centreOf(const engine::Node* node);
// A node's rectangle in world coordinates: the engine's.
using engine::worldRect;
// The first node under `root` (itself included) showing `picture`; null when none.
engine::Node* findPicture(engine::Node* root, const std::string& picture);
// The first item of the menu at `tag` under `parent`; null when none.
engine::Node* menuItem(engine::Node* parent, int tag);
}  // namespace soak
