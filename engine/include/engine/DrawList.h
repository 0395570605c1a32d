#pragma once
// What a tree of nodes draws, for layout checks: piece by piece in drawing order, every
// textured quad and solid rectangle with the node that drew it, its transform and the clip in
// effect, so a check can ask how opaque any piece is at any point. "World" here is the space
// of the root's parent (the screen, for a scene). Triangle lists (particles, radial gauges)
// are left out: they are effects, not what text or taps sit on.
#include <optional>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

struct Piece {
    const Node* node = nullptr;
    AffineTransform toWorld;
    AffineTransform fromWorld;
    TexturedQuad quad;  // a solid rectangle is a quad without texture
    Rect worldBox;      // axis-aligned bounds on the screen, clipped
    std::optional<Rect> clip;

    // The colour this piece draws at a point (texel times the quad's colour, straight alpha);
    // fully transparent off the piece.
    Color4B colorAt(Vec2 world) const;
    // Opacity (0..1) of this piece at a point, texture and colour counted.
    float alphaAt(Vec2 world) const { return colorAt(world).a / 255.f; }
    bool isPicture() const { return quad.texture != nullptr; }
    // Points of a grid `step` apart over the piece where it is at least `minAlpha` opaque.
    std::vector<Vec2> opaquePoints(float step, float minAlpha) const;
};

class DrawList : public Renderer {
public:
    explicit DrawList(const Node& root);
    const std::vector<Piece>& pieces() const { return pieces_; }

    void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size,
                       const Color4B& color) override;
    void drawQuad(const AffineTransform& nodeToWorld, const TexturedQuad& quad) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

private:
    void walk(const Node& node, const AffineTransform& parentToWorld);

    const Node* current_ = nullptr;
    std::vector<Rect> clips_;
    std::vector<Piece> pieces_;
};

}  // namespace engine
