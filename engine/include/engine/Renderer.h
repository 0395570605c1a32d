#pragma once
// What nodes draw through. The backend (SDL window or offscreen surface) implements it;
// a node's draw() receives its node-to-world transform in design points (y up).
#include <cstddef>
#include "engine/Math.h"

namespace engine {

class Texture;

enum class BlendMode {
    Alpha,     // straight alpha over what is there
    Additive,  // source times its alpha added (glows, sparks)
    None,      // copy
};

// A rectangle of a texture drawn onto a rectangle of the node.
struct TexturedQuad {
    const Texture* texture = nullptr;  // null draws the colour alone
    Rect rect;                         // where, in node space (y up)
    Rect source;                       // texture pixels (y down), the picture's own orientation
    bool rotated = false;              // stored turned 90 degrees clockwise in the texture
    bool flipX = false, flipY = false;
    Color4B color;                     // modulates the texels
    BlendMode blend = BlendMode::Alpha;
};

// One corner of a triangle: world design points, texture pixels (y down).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // An untextured rectangle (0, 0)-(size) of the node, in the given colour.
    virtual void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) = 0;
    // Pictures and triangle lists; a renderer that only records rectangles (tests) may
    // leave them out.
    virtual void drawQuad(const AffineTransform& /*nodeToWorld*/, const TexturedQuad& /*quad*/) {}
    // A list of triangles (count a multiple of 3), already in world space.
    virtual void drawTriangles(const Texture* /*texture*/, const Vertex* /*vertices*/, size_t /*count*/,
                               BlendMode /*blend*/) {}
    // Clipping to a world-space rectangle (scroll views); nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
