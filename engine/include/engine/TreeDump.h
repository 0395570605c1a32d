#pragma once
// The running scene's node tree as JSON, for tests, QA and tools.
#include <string>

namespace engine {

class Node;

// One line of JSON: each node an object with type, tag, name, z, position, anchor, size,
// scale, rotation, opacity, visible, world [x, y, w, h], picture and text when present,
// and children.
std::string dumpTree(const Node* root);

}  // namespace engine
