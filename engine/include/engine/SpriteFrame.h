#pragma once
// A picture inside a texture: where it lies, whether it is stored turned, and how it was
// trimmed from its original size.
#include <string>
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // rect: texture pixels (y down), width and height as the picture is seen (unturned).
    // offset: centre of the trimmed part from the original centre, y up.
    static RefPtr<SpriteFrame> create(Texture* texture, const Rect& rect, bool rotated = false,
                                      const Vec2& offset = {}, const Size& originalSize = {});

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
