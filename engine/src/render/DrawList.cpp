/*
 * Records what a node tree draws as a list of pieces that can be examined afterwards. The walk
 * visits the tree in drawing order, and the quads that nodes draw are stored as a Piece with its
 * node, its transform both ways and its world box, cut by the clip in force. A Piece can then give
 * its colour at a world point, or a grid of the points where it is opaque enough.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/ScrollView.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Rects that do not meet give a size of 0, not a negative one: spans 0 to 10 and 20 to 30 start at
// 20 with width max(0, 10 - 20) = 0.
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Color4B texel(const Texture& texture, int x, int y) {
    const Image& image = texture.getImage();
    if (image.empty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
    const uint8_t* p = image.row(y) + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Here 255 counts as one: it leaves the other value unchanged, while 128 times 128 gives 64.
uint8_t times(uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * b / 255); }

}  // namespace

Color4B Piece::colorAt(Vec2 world) const {
    const Color4B none{0, 0, 0, 0};
    if (!worldBox.containsPoint(world)) return none;
    const Vec2 p = fromWorld.apply(world);
    const Rect& r = quad.rect;
    // The world box is only a rough test, as a turned quad does not fill it, so the point is
    // tested again in the quad's own units. The size test also guards the divisions below.
    if (!r.containsPoint(p) || r.size.width <= 0 || r.size.height <= 0) return none;
    if (!quad.texture) return quad.color;
    // Where the point falls in the picture, (0, 0) its top left corner.
    float u = (p.x - r.getMinX()) / r.size.width, v = (r.getMaxY() - p.y) / r.size.height;
    if (quad.flipX) u = 1 - u;
    if (quad.flipY) v = 1 - v;
    const Rect& s = quad.source;
    int tx, ty;
    if (quad.rotated) {  // stored turned clockwise: the picture's top row is the texture's right column
        // The source size is the unturned one: 20 by 12 lies 12 wide and 20 tall in the texture.
        // From a corner at 0, 0, u = v = 0.25 gives column 0.75 * 12 = 9 and row 0.25 * 20 = 5.
        tx = int(s.getMinX() + (1 - v) * s.size.height);
        ty = int(s.getMinY() + u * s.size.width);
    } else {
        tx = int(s.getMinX() + u * s.size.width);
        ty = int(s.getMinY() + v * s.size.height);
    }
    const Color4B t = texel(*quad.texture, tx, ty);
    return {times(t.r, quad.color.r), times(t.g, quad.color.g), times(t.b, quad.color.b), times(t.a, quad.color.a)};
}

// Samples the middles of grid cells: with step 1 and a box from x = 10.3, x runs 10.5, 11.5 and
// on. The step must be above 0, or the loops would not advance.
std::vector<Vec2> Piece::opaquePoints(float step, float minAlpha) const {
    std::vector<Vec2> points;
    for (float y = std::floor(worldBox.getMinY()) + step / 2; y < worldBox.getMaxY(); y += step)
        for (float x = std::floor(worldBox.getMinX()) + step / 2; x < worldBox.getMaxX(); x += step)
            if (alphaAt({x, y}) >= minAlpha) points.push_back({x, y});
    return points;
}

DrawList::DrawList(const Node& root) { walk(root, AffineTransform::identity()); }

// Mirrors Node::visit (and the scroll view's clip) so each draw call is known by its node.
void DrawList::walk(const Node& node, const AffineTransform& parentToWorld) {
    if (!node.isVisible()) return;
    const AffineTransform world = parentToWorld * node.getNodeToParentTransform();
    const bool clips = dynamic_cast<const ScrollView*>(&node) != nullptr;
    if (clips) pushClip(world.applyToRect({0, 0, node.getContentSize().width, node.getContentSize().height}));
    const auto children = node.getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z order: those below 0 lie under the node's own
    // drawing, the rest over it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(*children[i], world);
    // Set only now, because walking the children above leaves it at another node.
    current_ = &node;
    const_cast<Node&>(node).draw(*this, world);
    for (; i < children.size(); ++i) walk(*children[i], world);
    if (clips) popClip();
}

void DrawList::drawSolidRect(const AffineTransform& nodeToWorld, const Size& size,
                             const Color4B& color) {
    TexturedQuad q;
    q.rect = {0, 0, size.width, size.height};
    q.color = color;
    drawQuad(nodeToWorld, q);
}

void DrawList::drawQuad(const AffineTransform& nodeToWorld, const TexturedQuad& quad) {
    if (quad.color.a == 0) return;
    Piece p;
    p.node = current_;
    p.toWorld = nodeToWorld;
    p.fromWorld = nodeToWorld.inverse();
    p.quad = quad;
    p.worldBox = nodeToWorld.applyToRect(quad.rect);
    if (!clips_.empty()) {
        p.clip = clips_.back();
        p.worldBox = intersection(p.worldBox, *p.clip);
    }
    // A box emptied by the clip means that nothing shows, so no piece is kept.
    if (p.worldBox.size.width > 0 && p.worldBox.size.height > 0) pieces_.push_back(p);
}

void DrawList::pushClip(const Rect& worldRect) {
    // Each entry is already cut by the ones outside it, so the last alone is the whole clip in
    // force.
    clips_.push_back(clips_.empty() ? worldRect : intersection(clips_.back(), worldRect));
}

void DrawList::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
