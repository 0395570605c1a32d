/*
 * Finds nodes in a scene tree and the point to tap on them. The two lookups accept a null start
 * and return null when nothing matches, so they can be chained, whereas centreOf needs a real
 * node.
 */
#include "Nodes.h"

#include <algorithm>

namespace support {

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Depth first: a node is tested before its children, and a child's whole subtree before its next
// sibling.
engine::Node* findPicture(engine::Node* root, const std::string& picture) {
    if (!root) return nullptr;
    if (root->getPictureName() == picture) return root;
    for (const auto& child : root->getChildren())
        if (auto* found = findPicture(child.get(), picture)) return found;
    return nullptr;
}

engine::Node* menuItem(engine::Node* parent, int tag) {
    engine::Node* menu = parent ? parent->getChildByTag(tag) : nullptr;
    if (!menu || menu->getChildrenCount() == 0) return nullptr;
    return menu->getChildren().front().get();
}

}  // namespace support
