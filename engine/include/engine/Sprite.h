#pragma once
// A picture on the stage: from a file, a sheet frame or a texture; or, with no picture,
// a plain rectangle in the node's colour.
#include <string>
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // No picture and no size; give it one with setTextureRect to make a plain rectangle.
    static RefPtr<Sprite> create();
    // Null, with a log line naming the picture, when it is missing.
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    // A plain rectangle of the given size in the node's colour ("a black rectangle of
    // w x h, opacity 200").
    static RefPtr<Sprite> createRect(const Size& size, const Color3B& color = Color3B::white(), uint8_t opacity = 255);

    bool init() override;
    bool init(Texture* texture, const Rect& rect, bool rotated);
    bool init(SpriteFrame* frame);
    const char* typeName() const override { return "Sprite"; }

    // The part of the texture shown; without a texture, the size of the plain rectangle.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    // False (and logged) when the picture is missing; the sprite keeps its picture then.
    bool setTexture(const std::string& file);

    void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& frameName);
    // The frame shown now (made on the fly for file sprites); null for plain rectangles.
    RefPtr<SpriteFrame> getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getPictureName() const override { return pictureName_; }

    // Where the visible (trimmed) part lies in the node, and the texture pixel shown at a
    // point of it given as fractions (0..1, y up): for progress displays and nine-slices.
    Rect getQuadRect() const;
    Vec2 texturePointAt(float u, float v) const;

private:
    void setPictureName(const std::string& n) { pictureName_ = n; }

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    std::string pictureName_;
};

}  // namespace engine
