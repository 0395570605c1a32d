/*
 * Shows a region of a texture, a sprite frame, or a plain coloured rectangle when there is no
 * texture. The factories look up the picture and pass it to one of the init overloads, which store
 * region, rotation and trim offset through setTextureRect or setSpriteFrame. getQuadRect and
 * texturePointAt derive the geometry from that state. The content size is the untrimmed size, so a
 * trimmed frame takes up the same space as the full picture.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Texture> t = Director::getInstance()->getTextureCache().addImage(file);
    if (!t) return nullptr;
    auto s = createWithTexture(t.get());
    // init has already stored the texture's own path; this replaces it with the name the caller
    // asked for.
    if (s) s->setPictureName(file);
    return s;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    RefPtr<Texture> t = Director::getInstance()->getTextureCache().addImage(file);
    if (!t) return nullptr;
    auto s = createWithTexture(t.get(), rect);
    if (s) s->setPictureName(file);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    return makeRef<Sprite>(texture, rect, rotated);
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return makeRef<Sprite>(frame);
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* f = Director::getInstance()->getSpriteFrameCache().getSpriteFrameByName(frameName);
    if (!f) {
        log("sprite frame not found: %s", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(f);
}

// Has no texture, so draw takes its solid branch. The rectangle's size is the content size that
// setTextureRect sets.
RefPtr<Sprite> Sprite::createRect(const Size& size, const Color3B& color, uint8_t opacity) {
    auto s = create();
    s->setTextureRect(Rect(Vec2(), size));
    s->setColor(color);
    s->setOpacity(opacity);
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    init();
    texture_ = texture;
    pictureName_ = texture->getPath();
    // For a turned region rect.size is the upright size: 30 by 50 takes up 50 by 30 pixels in the
    // texture.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    if (!frame) return false;
    init();
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Replaces everything a frame had supplied. offset_ and frame_ are cleared because a frame set
// earlier no longer describes what is shown, and getSpriteFrame would otherwise still return it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = {};
    frame_ = nullptr;
    setContentSize(untrimmedSize);
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    frame_ = nullptr;
    pictureName_ = texture ? texture->getPath() : std::string();
    // A region chosen earlier survives a change of texture; only an empty one is widened to the
    // whole picture. A null texture is accepted and turns the sprite into a solid rectangle.
    if (texture && rect_.size == Size()) setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::setTexture(const std::string& file) {
    RefPtr<Texture> t = Director::getInstance()->getTextureCache().addImage(file);
    // On failure the sprite keeps its present picture. Unlike the overload above, success always
    // resets the region to the full texture.
    if (!t) return false;
    texture_ = t;
    pictureName_ = file;
    setTextureRect(Rect(Vec2(), t->getContentSize()));
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Keeps the frame alive for the whole call, as it is still read after frame_ has been
    // replaced.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    offset_ = frame->getOffset();
    setContentSize(frame->getOriginalSize());
    frame_ = frame;
    // An unnamed frame goes by its texture's path, so such a frame must have a texture.
    pictureName_ = frame->getName().empty() ? texture_->getPath() : frame->getName();
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f = Director::getInstance()->getSpriteFrameCache().getSpriteFrameByName(frameName);
    if (!f) {
        log("sprite frame not found: %s", frameName.c_str());
        return false;
    }
    setSpriteFrame(f);
    return true;
}

// Returns the frame that was set, or builds one from the current region when the picture came from
// a texture. Such a frame is not stored, so each call makes a new one.
RefPtr<SpriteFrame> Sprite::getSpriteFrame() const {
    if (frame_) return frame_;
    if (!texture_) return nullptr;
    auto f = SpriteFrame::create(texture_.get(), rect_, rotated_, offset_, getContentSize());
    f->setName(pictureName_);
    return f;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and region instead of identity, so a separately built frame of the same
    // region counts as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

Rect Sprite::getQuadRect() const {
    const Size& content = getContentSize();
    if (!texture_) return Rect(Vec2(), content);
    const Size& s = rect_.size;
    // The trimmed part sits at the original centre moved by the offset (mirrored with it).
    float ox = flipX_ ? -offset_.x : offset_.x, oy = flipY_ ? -offset_.y : offset_.y;
    // An original of 100 by 100 trimmed to 60 by 40 with offset (5, -10) lies at x 20 + 5 = 25 and
    // y 30 - 10 = 20.
    return Rect((content.width - s.width) / 2 + ox, (content.height - s.height) / 2 + oy, s.width, s.height);
}

// u and v are fractions of the visible quad with v pointing up; the result is in texture pixels
// with y down. Flipping mirrors the point that is sampled, while the quad's corners stay put.
Vec2 Sprite::texturePointAt(float u, float v) const {
    if (flipX_) u = 1 - u;
    if (flipY_) v = 1 - v;
    // Picture coordinates, y down.
    float px = u * rect_.size.width, py = (1 - v) * rect_.size.height;
    if (!rotated_) return {rect_.origin.x + px, rect_.origin.y + py};
    // Stored turned a quarter clockwise: the picture's top-left is the region's top-right.
    return {rect_.origin.x + rect_.size.height - py, rect_.origin.y + px};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0) return;
    if (!texture_) {
        const Size& s = getContentSize();
        if (s.width > 0 && s.height > 0) renderer.drawSolidRect(nodeToWorld, s, color);
        return;
    }
    TexturedQuad q;
    q.texture = texture_.get();
    q.rect = getQuadRect();
    // The region is passed unturned and unflipped; the flags below leave both to the renderer.
    q.source = rect_;
    q.rotated = rotated_;
    q.flipX = flipX_;
    q.flipY = flipY_;
    q.color = color;
    q.blend = blend_;
    renderer.drawQuad(nodeToWorld, q);
}

}  // namespace engine
