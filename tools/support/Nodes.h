#pragma once
// Looking at the screen the way a finger that plays the game needs it (the soak bot, the
// tests, the screen gallery): where a node is, what shows, and the nodes found by their pictures.
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace support {

// Centre of a node in world (design) coordinates.
engine::Vec2 centreOf(const engine::Node* node);
// A node's rectangle in world coordinates: the engine's.
using engine::worldRect;
// The first node under `root` (itself included) showing `picture`; null when none.
engine::Node* findPicture(engine::Node* root, const std::string& picture);
// The first item of the menu at `tag` under `parent`; null when none.
engine::Node* menuItem(engine::Node* parent, int tag);
}  // namespace support
