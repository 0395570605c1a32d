#pragma once
// What nodes draw through. The backend (SDL window or offscreen surface) implements it;
// a node's draw() receives its node-to-world transform in design points.
#include "engine/Math.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    // An untextured rectangle (0, 0)-(size) of the node, in the given colour.
    virtual void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) = 0;
    // Clipping to a world-space rectangle (scroll views); nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
