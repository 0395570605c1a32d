/*
 * Turns a node and everything below it into one JSON string. dumpTree() starts at the given node,
 * and describe() builds an object per node and calls itself for the children, which keep their
 * drawing order.
 */
#include "engine/TreeDump.h"

#include <picojson.h>
#include "engine/Node.h"
#include "engine/Utf8.h"

namespace engine {

namespace {
picojson::value num(double v) { return picojson::value(v); }

// Labels may hold any bytes; the dump is JSON, so it must stay UTF-8.
picojson::value text(const std::string& s) { return picojson::value(toValidUtf8(s)); }

picojson::value pair(float a, float b) {
    picojson::array arr{num(a), num(b)};
    return picojson::value(arr);
}

picojson::value describe(const Node* n) {
    picojson::object o;
    o["type"] = picojson::value(std::string(n->typeName()));
    o["tag"] = num(n->getTag());
    o["name"] = text(n->getName());
    o["z"] = num(n->getLocalZOrder());
    o["position"] = pair(n->getPositionX(), n->getPositionY());
    o["anchor"] = pair(n->getAnchorPoint().x, n->getAnchorPoint().y);
    o["size"] = pair(n->getContentSize().width, n->getContentSize().height);
    o["scale"] = pair(n->getScaleX(), n->getScaleY());
    o["rotation"] = num(n->getRotation());
    o["opacity"] = num(n->getOpacity());
    o["visible"] = picojson::value(n->isVisible());
    const Size& s = n->getContentSize();
    // Position, scale and size above are the node's local values; this rectangle has gone through
    // the transforms of all its ancestors, so it shows where the node ends up.
    Rect world = n->getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
    picojson::array w{num(world.origin.x), num(world.origin.y), num(world.size.width), num(world.size.height)};
    o["world"] = picojson::value(w);
    std::string picture = n->getPictureName();
    // The picture and text keys appear only when there is something to say, so a reader has to
    // cope without them.
    if (!picture.empty()) o["picture"] = text(picture);
    std::string description = n->getDescriptionText();
    if (!description.empty()) o["text"] = text(description);
    picojson::array children;
    for (auto& c : n->getChildren()) children.push_back(describe(c.get()));
    // A leaf gets an empty array, so this key can be relied on.
    o["children"] = picojson::value(children);
    return picojson::value(o);
}
}  // namespace

std::string dumpTree(const Node* root) {
    // This is valid JSON too, so the output can be parsed even without a root.
    if (!root) return "null";
    return describe(root).serialize();
}

}  // namespace engine
