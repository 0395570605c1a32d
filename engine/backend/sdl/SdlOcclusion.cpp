// The software renderer holds a frame's draws until its end, so that a draw whose every pixel
// an opaque picture or rectangle drawn later paints over is left out, and a rectangle partly
// painted over is filled only where it still shows.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "ScaledCopies.h"
#include "sdl/SdlRenderer.h"

namespace engine {

namespace {
bool upright(const AffineTransform& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }
}  // namespace

SdlRenderer::PixelRect SdlRenderer::PixelRect::intersection(const PixelRect& r) const {
    const int x0 = std::max(x, r.x), y0 = std::max(y, r.y);
    const int x1 = std::min(x + w, r.x + r.w), y1 = std::min(y + h, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// What SDL's software renderer paints for an upright rectangle: its corners truncated. Any
// other shape gets a pixel to spare on each side.
SdlRenderer::PixelRect SdlRenderer::pixelBounds(const AffineTransform& m, const Rect& r) const {
    if (upright(m)) {
        const Vec2 a = toPixels(m.apply({r.getMinX(), r.getMaxY()})), b = toPixels(m.apply({r.getMaxX(), r.getMinY()}));
        return PixelRect{int(a.x), int(a.y), std::max(int(b.x - a.x), 1), std::max(int(b.y - a.y), 1)}.intersection(clip_);
    }
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vec2 corner : {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()), Vec2(r.getMinX(), r.getMaxY()),
                        Vec2(r.getMaxX(), r.getMaxY())}) {
        Vec2 p = toPixels(m.apply(corner));
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const int ix = int(std::floor(x0)) - 1, iy = int(std::floor(y0)) - 1;
    return PixelRect{ix, iy, int(std::ceil(x1)) + 1 - ix, int(std::ceil(y1)) + 1 - iy}.intersection(clip_);
}

// The pixels the draw paints fully opaque; empty when it leaves anything below showing
// through.
SdlRenderer::PixelRect SdlRenderer::opaqueCover(const Pending& p) const {
    const TexturedQuad& q = p.quad;
    if (q.color.a != 255 || q.blend == BlendMode::Additive || !upright(p.transform)) return {};
    if (p.kind == Pending::Kind::Quad) {
        if (q.rotated || q.flipX || q.flipY) return {};
        if (q.blend != BlendMode::None) {
            const Rect& s = q.source;
            const Texture::PixelBox box{int(s.origin.x), int(s.origin.y), int(s.size.width), int(s.size.height)};
            if (float(box.x) != s.origin.x || float(box.y) != s.origin.y || float(box.w) != s.size.width ||
                float(box.h) != s.size.height)
                return {};
            auto coverage = q.texture->coverageOf(box);
            if (!coverage || !coverage->opaque) return {};
        }
    } else if (p.kind != Pending::Kind::Rect) {
        return {};
    }
    return p.reach;
}

void SdlRenderer::defer(Pending::Kind kind, const AffineTransform& m, const TexturedQuad& q) {
    Pending p;
    p.kind = kind;
    p.transform = m;
    p.quad = q;
    p.keep = const_cast<Texture*>(q.texture);
    p.clip = clip_;
    p.reach = pixelBounds(m, q.rect);
    pending_.push_back(std::move(p));
}

void SdlRenderer::deferTriangles(const Texture* texture, const Vertex* vertices, size_t count, BlendMode blend) {
    Pending p;
    p.kind = Pending::Kind::Triangles;
    p.quad.texture = texture;
    p.quad.blend = blend;
    p.keep = const_cast<Texture*>(texture);
    p.first = pendingVertices_.size();
    p.count = count;
    p.clip = clip_;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = 0; i < count; ++i) {
        Vec2 w = vertices[i].position;
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
        pendingVertices_.push_back(vertices[i]);
    }
    p.reach = pixelBounds(AffineTransform(), Rect(x0, y0, x1 - x0, y1 - y0));
    pending_.push_back(std::move(p));
}

namespace {
// The rows of `area` that no cover spanning its whole width paints; false when no cover
// spans it.
template <class PixelRect>
bool rowsLeft(const PixelRect& area, const std::vector<PixelRect>& covers, std::vector<PixelRect>& left) {
    std::vector<std::pair<int, int>> covered;
    for (const PixelRect& c : covers)
        if (c.x <= area.x && c.x + c.w >= area.x + area.w && c.y < area.y + area.h && c.y + c.h > area.y)
            covered.emplace_back(c.y, c.y + c.h);
    if (covered.empty()) return false;
    std::sort(covered.begin(), covered.end());
    int y = area.y;
    for (auto [from, to] : covered) {
        if (from > y) left.push_back({area.x, y, area.w, std::min(from, area.y + area.h) - y});
        y = std::max(y, to);
        if (y >= area.y + area.h) break;
    }
    if (y < area.y + area.h) left.push_back({area.x, y, area.w, area.y + area.h - y});
    return true;
}
}  // namespace

// With AfterLastUse, everything the frame needs of a picture's pixels is read while the
// covers are worked out (back to front), and they are let go of at its earliest draw there,
// unless drawing may make a scaled copy of it: then after its last draw. So a picture is
// loaded at most once a frame, and pictures drawn far apart are not held together.
void SdlRenderer::flush() {
    if (pending_.empty()) {
        clearNow();
        return;
    }
    const bool release = pixelRelease_ == PixelRelease::AfterLastUse;
    std::unordered_map<const Texture*, size_t> firstUse, lastUse;
    if (release)
        for (size_t i = 0; i < pending_.size(); ++i)
            if (const Texture* t = pending_[i].keep.get()) {
                firstUse.try_emplace(t, i);
                lastUse[t] = i;
            }
    hiddenCount_ = 0;
    std::vector<PixelRect> covers;
    std::unordered_set<const Texture*> neededWhenDrawn;
    for (size_t i = pending_.size(); i-- > 0;) {
        Pending& p = pending_[i];
        const Texture* t = p.keep.get();
        p.hidden = p.reach.empty() ||
                   std::any_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return c.contains(p.reach); });
        if (!p.hidden && p.kind == Pending::Kind::Rect && upright(p.transform))
            p.hidden = rowsLeft(p.reach, covers, p.bands) && p.bands.empty();
        if (!p.hidden) {
            p.cover = opaqueCover(p);
            if (!p.cover.empty()) covers.push_back(p.cover);
            if (release && readAhead(p)) neededWhenDrawn.insert(t);
        }
        if (release && t && firstUse[t] == i && !neededWhenDrawn.count(t)) letGo(t);
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const PixelRect output{0, 0, ow, oh};
    if (std::any_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return c.contains(output); }))
        clearPending_.reset();
    clearNow();
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        hiddenCount_ += p.hidden;
        if (!p.hidden) {
            setClip(p.clip);
            switch (p.kind) {
                case Pending::Kind::Rect:
                    drawSolidRectNow(p.transform, p.quad.rect.size, p.quad.color, p.bands.empty() ? nullptr : &p.bands);
                    break;
                case Pending::Kind::Quad: drawQuadNow(p.transform, p.quad); break;
                case Pending::Kind::Triangles:
                    drawTrianglesNow(p.keep.get(), pendingVertices_.data() + p.first, p.count, p.quad.blend);
                    break;
            }
        }
        if (const Texture* t = p.keep.get(); release && t && lastUse[t] == i) letGo(t);
    }
    pending_.clear();
    pendingVertices_.clear();
    applyClip();
}

bool SdlRenderer::readAhead(const Pending& p) {
    const Texture* t = p.keep.get();
    if (!t || !textureFor(t) || p.kind != Pending::Kind::Quad || turnedBack(p.transform, p.quad)) return false;
    SDL_Vertex corners[4];
    quadCorners(p.transform, p.quad, corners);
    const Blit blit = blitOf(t, corners);
    if (blit.source.empty()) return false;
    const PixelRect& s = blit.source;
    t->coverageOf({s.x, s.y, s.w, s.h});
    const bool scaled = blit.to.w != s.w || blit.to.h != s.h;
    return scaled && !scaled_->holds(t, SDL_Rect{s.x, s.y, s.w, s.h}, blit.to.w, blit.to.h);
}

}  // namespace engine
