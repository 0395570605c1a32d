// A window's held frame that asks for exactly what the last one shown asked for is not drawn
// again: the window still shows it; one that asks for some draws otherwise is drawn again only
// where those draws reach. What a frame asks for is summed up in a hash of each draw (pictures
// by identity and pixel version, its clip) and one of the viewport, the output and the clear.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ScaledCopies.h"
#include "sdl/SdlRenderer.h"

namespace engine {

namespace {
// FNV-1a over each value in turn as one word: a single value changed always changes the sum,
// and a frame's few thousand values are summed in a few microseconds.
class FrameHash {
public:
    template <class T>
    void add(const T& value) {
        static_assert(sizeof(T) <= sizeof(uint64_t));
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        hash_ = (hash_ ^ word) * 1099511628211ull;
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

uint64_t SdlRenderer::outputSettings() const {
    FrameHash h;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    h.add(ow), h.add(oh), h.add(scale_), h.add(origin_.x), h.add(origin_.y), h.add(design_.width), h.add(design_.height);
    h.add(clearPending_.has_value());
    if (clearPending_) h.add(*clearPending_);
    return h.value();
}

uint64_t SdlRenderer::frameSettings() const {
    FrameHash h;
    h.add(outputSettings());
    h.add(pending_.size());
    return h.value();
}

const std::vector<uint64_t>& SdlRenderer::signatures() {
    for (size_t i = signatures_.size(); i < pending_.size(); ++i) signatures_.push_back(drawSignature(pending_[i]));
    return signatures_;
}

uint64_t SdlRenderer::drawSignature(const Pending& p) const {
    FrameHash h;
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
    return h.value();
}

void SdlRenderer::joinTouching(std::vector<PixelRect>& rects) {
    constexpr size_t kMostRects = 8;
    auto touch = [](const PixelRect& a, const PixelRect& b) {
        return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
    };
    auto join = [](const PixelRect& a, const PixelRect& b) {
        const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return PixelRect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects.size() && !joined; ++j)
                if (touch(rects[i], rects[j]) || rects.size() > kMostRects) {
                    rects[i] = join(rects[i], rects[j]);
                    rects.erase(rects.begin() + ptrdiff_t(j));
                    joined = true;
                }
    }
}

// A pixel no changed draw reaches, before or now, is drawn over by the same draws in the same
// order as in the frame shown: it is left as it is.
bool SdlRenderer::showsThisFrameAlready() {
    changed_.clear();
    if (!skipUnchanged_ || !defers() || pending_.empty()) {
        redraw();
        return false;
    }
    const uint64_t settings = frameSettings();
    SDL_Surface* surface = drawnSurface();
    const bool comparable = shown_ == settings && surface == shownSurface_ && shownDraws_.size() == pending_.size() &&
                            pixelRelease_ == PixelRelease::WhenIdle;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const PixelRect output{0, 0, ow, oh};
    bool same = comparable;
    const std::vector<uint64_t>& asked = signatures();
    for (size_t i = 0; i < pending_.size(); ++i) {
        const ShownDraw now{asked[i], pending_[i].reach};
        if (comparable && now.signature != shownDraws_[i].signature) {
            same = false;
            for (const PixelRect& r : {shownDraws_[i].reach, now.reach})
                if (const PixelRect part = r.intersection(output); !part.empty()) changed_.push_back(part);
        }
        if (i < shownDraws_.size()) shownDraws_[i] = now;
        else shownDraws_.push_back(now);
    }
    shownDraws_.resize(pending_.size());
    if (same) return true;
    joinTouching(changed_);
    // Only our own drawing reaches the window's pixels in part; a frame changed all over is
    // drawn whole.
    size_t changedPixels = 0;
    for (const PixelRect& r : changed_) changedPixels += size_t(r.w) * size_t(r.h);
    if (!comparable || !surface || changedPixels * 4 > size_t(ow) * size_t(oh) * 3) changed_.clear();
    for (size_t i = 0; i < pending_.size() && !changed_.empty(); ++i)
        if (std::any_of(changed_.begin(), changed_.end(),
                        [&](const PixelRect& r) { return !r.intersection(pending_[i].reach).empty(); }) &&
            !drawsTheSameClipped(pending_[i]))
            changed_.clear();
    shown_ = settings;
    shownSurface_ = surface;
    // Held, so that no other picture can take a shown one's address and pass for it.
    shownPictures_.clear();
    for (const Pending& p : pending_)
        if (p.keep) shownPictures_.push_back(p.keep);
    return false;
}

// Fills, triangles, 1:1 blits and blits of scaled copies put down each pixel as they would
// unclipped; SDL's own stretching samples a clipped picture otherwise.
bool SdlRenderer::drawsTheSameClipped(const Pending& p) {
    if (p.kind == Pending::Kind::Triangles) {
        if (!p.keep) return true;
        // SDL blits two triangles that make an upright rectangle as one, stretched when the
        // picture's part differs in size: only a turned triangle or one at 1:1 is safe.
        for (size_t i = p.first; i + 2 < p.first + p.count; i += 3) {
            const Vertex* t = pendingVertices_.data() + i;
            Vec2 at[3], lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY}, tlo = lo, thi = hi;
            for (int k = 0; k < 3; ++k) {
                at[k] = toPixels(t[k].position);
                lo = {std::min(lo.x, at[k].x), std::min(lo.y, at[k].y)}, hi = {std::max(hi.x, at[k].x), std::max(hi.y, at[k].y)};
                const Vec2 uv = t[k].texCoord;
                tlo = {std::min(tlo.x, uv.x), std::min(tlo.y, uv.y)}, thi = {std::max(thi.x, uv.x), std::max(thi.y, uv.y)};
            }
            bool upright = false;
            for (int k = 0; k < 3; ++k) upright = upright || at[k].x == at[(k + 1) % 3].x || at[k].y == at[(k + 1) % 3].y;
            if (upright && (hi.x - lo.x != thi.x - tlo.x || hi.y - lo.y != thi.y - tlo.y)) return false;
        }
        return true;
    }
    if (p.kind != Pending::Kind::Quad) return true;
    const TexturedQuad& q = p.quad;
    if (!q.texture || turnedBack(p.transform, q)) return false;
    SDL_Vertex v[4];
    quadCorners(p.transform, q, v);
    const Blit blit = blitOf(q.texture, v);
    if (blit.source.empty()) {
        // Turned (triangles) unless its corners still make an upright rectangle.
        const bool upright = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                             v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
        const bool lying = v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
                           v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y;
        return !upright && !lying;
    }
    const PixelRect &s = blit.source, &to = blit.to;
    if (to.w == s.w && to.h == s.h) return true;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const bool pastTarget = to.x < 0 || to.y < 0 || to.x + to.w > ow || to.y + to.h > oh;
    return (pastTarget || p.clip.contains(to)) && scaled_->holds(q.texture, SDL_Rect{s.x, s.y, s.w, s.h}, to.w, to.h);
}

void SdlRenderer::redraw() {
    shown_.reset();
    shownDraws_.clear();
    shownSurface_ = nullptr;
    shownPictures_.clear();
}

void SdlRenderer::present() {
    if (redrawn_.empty() || !window_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : redrawn_) rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) != 0) SDL_RenderPresent(renderer_);
}

}  // namespace engine
