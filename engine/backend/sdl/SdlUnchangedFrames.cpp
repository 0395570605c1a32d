// A window's held frame that asks for exactly what the last one shown asked for is not drawn
// again: the window still shows it. What a frame asks for is summed up in one hash of its
// draws (pictures by identity and pixel version), their clips, the viewport and the output.
#include <SDL.h>

#include <cstring>

#include "sdl/SdlRenderer.h"

namespace engine {

namespace {
// FNV-1a over the bytes of each value in turn.
class FrameHash {
public:
    template <class T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    void add(const Rect& r) {
        add(r.origin.x), add(r.origin.y), add(r.size.width), add(r.size.height);
    }
    void add(const Color4B& c) { add(uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};
}  // namespace

uint64_t SdlRenderer::frameSignature() const {
    FrameHash h;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    h.add(ow), h.add(oh), h.add(scale_), h.add(origin_.x), h.add(origin_.y), h.add(design_.width), h.add(design_.height);
    h.add(clearPending_.has_value());
    if (clearPending_) h.add(*clearPending_);
    for (const Pending& p : pending_) {
        const TexturedQuad& q = p.quad;
        h.add(int(p.kind));
        for (float f : {p.transform.a, p.transform.b, p.transform.c, p.transform.d, p.transform.tx, p.transform.ty}) h.add(f);
        h.add(static_cast<const void*>(q.texture));
        h.add(q.texture ? q.texture->getVersion() : 0);
        h.add(q.rect), h.add(q.source), h.add(q.color);
        h.add(uint8_t(q.rotated | q.flipX << 1 | q.flipY << 2)), h.add(int(q.blend));
        h.add(p.clip.x), h.add(p.clip.y), h.add(p.clip.w), h.add(p.clip.h);
        for (size_t i = p.first; i < p.first + p.count; ++i) {
            const Vertex& v = pendingVertices_[i];
            h.add(v.position.x), h.add(v.position.y), h.add(v.color), h.add(v.texCoord.x), h.add(v.texCoord.y);
        }
    }
    return h.value();
}

bool SdlRenderer::showsThisFrameAlready() {
    if (!skipUnchanged_ || !defers() || pending_.empty()) {
        redraw();
        return false;
    }
    const uint64_t signature = frameSignature();
    if (shown_ == signature) return true;
    shown_ = signature;
    // Held, so that no other picture can take a shown one's address and pass for it.
    shownPictures_.clear();
    for (const Pending& p : pending_)
        if (p.keep) shownPictures_.push_back(p.keep);
    return false;
}

void SdlRenderer::redraw() {
    shown_.reset();
    shownPictures_.clear();
}

}  // namespace engine
