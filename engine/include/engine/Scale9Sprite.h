#pragma once
// A nine-slice picture: corners keep their size, edges and centre stretch to the node's
// content size.
#include <string>
#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // rect: the part of the picture used (texture pixels, y down; empty: all of it).
    // capInsets: the stretchable centre inside that part, in its own pixels (y down);
    // an empty rectangle means the middle third.
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& rect = {}, const Rect& capInsets = {});
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = {});

    using Node::init;
    bool init(Texture* texture, const Rect& rect, const Rect& capInsets, const std::string& name);
    const char* typeName() const override { return "Scale9Sprite"; }

    // The size it is drawn at (the content size).
    void setPreferredSize(const Size& s) { setContentSize(s); }
    Size getPreferredSize() const { return getContentSize(); }
    const Rect& getCapInsets() const { return capInsets_; }
    void setCapInsets(const Rect& insets);
    const Size& getOriginalSize() const { return rect_.size; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getPictureName() const override { return name_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_, capInsets_;
    std::string name_;
};

}  // namespace engine
