#pragma once
// Scenes' building blocks placed by their lower-left corner.
#include "engine/Node.h"

namespace engine {

// A layer: as large as the window, placed by its lower-left corner.
class Layer : public Node {
public:
    static RefPtr<Layer> create() { return makeRef<Layer>(); }
    bool init() override;
    const char* typeName() const override { return "Layer"; }
};

// A layer filled with one colour. Its opacity does not cascade to its children.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(const Color4B& color) { return makeRef<LayerColor>(color); }
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height) {
        return makeRef<LayerColor>(color, width, height);
    }
    bool init() override;
    virtual bool init(const Color4B& color);
    virtual bool init(const Color4B& color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
