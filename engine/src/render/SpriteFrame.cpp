/*
 * Builds one sprite frame, a rectangle of a texture with its placement data; no texture gives no
 * frame, and an original size lacking a positive side becomes the rectangle's own.
 */
#include "engine/SpriteFrame.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                        const Size& originalSize) {
    if (!texture) return nullptr;
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return f;
}

}  // namespace engine
