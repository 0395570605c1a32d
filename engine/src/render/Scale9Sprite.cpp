/*
 * Draws a picture stretched to any size while its corners keep theirs, by cutting it into three
 * columns and three rows. init settles the region of the texture first and the cap insets after
 * it, since the insets are measured inside that region. draw then pairs each source cell with a
 * destination cell and issues up to nine quads.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    RefPtr<Texture> t = Director::getInstance()->getTextureCache().addImage(file);
    if (!t) return nullptr;
    return makeRef<Scale9Sprite>(t.get(), rect, capInsets, file);
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    SpriteFrame* f = Director::getInstance()->getSpriteFrameCache().getSpriteFrameByName(frameName);
    if (!f) {
        log("sprite frame not found: %s", frameName.c_str());
        return nullptr;
    }
    if (f->isRotated()) log("nine-slice of a turned sheet frame is drawn stretched: %s", frameName.c_str());
    // The empty Rect given for a rotated frame makes setCapInsets fall back to equal thirds.
    return makeRef<Scale9Sprite>(f->getTexture(), f->getRect(), f->isRotated() ? Rect() : capInsets, frameName);
}

bool Scale9Sprite::init(Texture* texture, const Rect& rect, const Rect& capInsets, const std::string& name) {
    if (!texture) return false;
    texture_ = texture;
    name_ = name;
    Rect whole(Vec2(), texture->getContentSize());
    // A rect without area stands for the whole texture. Others are cut to it: in a texture 100
    // wide, x 90 with width 20 leaves 10.
    rect_ = (rect.size.width > 0 && rect.size.height > 0) ? rect.intersection(whole) : whole;
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCapInsets(capInsets);
    setContentSize(rect_.size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const Size& s = rect_.size;
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        // Insets without area mean equal thirds: a region of 90 by 60 gets a centre of 30 by 20 at
        // (30, 20).
        capInsets_ = Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3);
        return;
    }
    // Cutting to the region keeps the border widths computed in draw from going negative.
    capInsets_ = insets.intersection(Rect(Vec2(), s));
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Size& size = getContentSize();
    if (color.a == 0 || size.width <= 0 || size.height <= 0) return;
    const Size& src = rect_.size;
    // Source columns left to right and rows top to bottom (texture pixels).
    float sw[3] = {capInsets_.getMinX(), capInsets_.size.width, src.width - capInsets_.getMaxX()};
    float sh[3] = {capInsets_.getMinY(), capInsets_.size.height, src.height - capInsets_.getMaxY()};
    // Destination: corners keep their size unless the node is smaller than both together.
    auto spans = [](const float s[3], float total, float out[3]) {
        float caps = s[0] + s[2];
        float k = caps > total && caps > 0 ? total / caps : 1;
        out[0] = s[0] * k;
        out[2] = s[2] * k;
        out[1] = std::max(0.f, total - out[0] - out[2]);
    };
    float dw[3], dh[3];
    spans(sw, size.width, dw);
    spans(sh, size.height, dh);
    TexturedQuad q;
    q.texture = texture_.get();
    q.color = color;
    // Source rows run downwards in the texture while the node's y runs upwards, so the destination
    // starts at the top edge and works down.
    float sy = rect_.origin.y, dyTop = size.height;
    for (int row = 0; row < 3; ++row) {
        float sx = rect_.origin.x, dx = 0;
        for (int col = 0; col < 3; ++col) {
            // Empty cells are skipped, but the offsets below still advance, so later cells stay in
            // place.
            if (sw[col] > 0 && sh[row] > 0 && dw[col] > 0 && dh[row] > 0) {
                q.rect = Rect(dx, dyTop - dh[row], dw[col], dh[row]);
                q.source = Rect(sx, sy, sw[col], sh[row]);
                renderer.drawQuad(nodeToWorld, q);
            }
            sx += sw[col];
            dx += dw[col];
        }
        sy += sh[row];
        dyTop -= dh[row];
    }
}

}  // namespace engine
