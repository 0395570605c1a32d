// The software renderer holds a frame's draws until its end, so that a draw whose every pixel
// an opaque picture or rectangle drawn later paints over is left out, and a rectangle or a
// picture blitted 1:1 partly painted over is drawn only where it still shows. What a picture
// blitted 1:1 paints over is its opaque tiles.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

void SdlRenderer::addOpaqueCovers(const Pending& p, std::vector<PixelRect>& covers) const {
    const TexturedQuad& q = p.quad;
    if (q.color.a != 255 || q.blend == BlendMode::Additive || !upright(p.transform) || p.reach.empty()) return;
    if (p.kind == Pending::Kind::Rect || (p.kind == Pending::Kind::Quad && q.blend == BlendMode::None)) {
        covers.push_back(p.reach);
        return;
    }
    if (p.kind != Pending::Kind::Quad || q.rotated || q.flipX || q.flipY) return;
    const Rect& r = q.source;
    const Texture::PixelBox box{int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)};
    if (float(box.x) == r.origin.x && float(box.y) == r.origin.y && float(box.w) == r.size.width &&
        float(box.h) == r.size.height) {
        auto coverage = q.texture->coverageOf(box);
        if (coverage && coverage->opaque) {
            covers.push_back(p.reach);
            return;
        }
    }
    // Blitted 1:1, each opaque tile lands on pixels of its own.
    SDL_Vertex corners[4];
    quadCorners(p.transform, q, corners);
    const Blit blit = blitOf(q.texture, corners);
    const PixelRect& s = blit.source;
    if (s.empty() || blit.to.w != s.w || blit.to.h != s.h) return;
    auto coverage = q.texture->coverageOf({s.x, s.y, s.w, s.h});
    if (!coverage) return;
    for (const auto& span : coverage->spans) {
        if (!span.opaque) continue;
        const PixelRect tile =
            PixelRect{blit.to.x + span.box.x - s.x, blit.to.y + span.box.y - s.y, span.box.w, span.box.h}.intersection(p.reach);
        if (!tile.empty()) covers.push_back(tile);
    }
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
// Past this many parts, what is left of an area is drawn whole: drawing under a cover only
// wastes the time, so the parts stay few.
constexpr size_t kMostParts = 24;

// The parts of `area` that none of `covers` paints.
template <class PixelRect>
size_t pixelsOf(const PixelRect& r) {
    return size_t(r.w) * size_t(r.h);
}

template <class PixelRect>
void subtractCovers(const PixelRect& area, const PixelRect* covers, size_t count, std::vector<PixelRect>& parts) {
    parts.assign(1, area);
    for (size_t i = 0; i < count && !parts.empty(); ++i) {
        const PixelRect& c = covers[i];
        // Parts added for this cover lie outside it; the one moved into a slot is done too.
        for (size_t k = parts.size(); k-- > 0;) {
            const PixelRect r = parts[k];
            const PixelRect both = r.intersection(c);
            if (both.empty() || (parts.size() + 3 > kMostParts && !c.contains(r))) continue;
            parts[k] = parts.back();
            parts.pop_back();
            if (both.y > r.y) parts.push_back({r.x, r.y, r.w, both.y - r.y});
            if (both.y + both.h < r.y + r.h) parts.push_back({r.x, both.y + both.h, r.w, r.y + r.h - both.y - both.h});
            if (both.x > r.x) parts.push_back({r.x, both.y, both.x - r.x, both.h});
            if (both.x + both.w < r.x + r.w) parts.push_back({both.x + both.w, both.y, r.x + r.w - both.x - both.w, both.h});
        }
    }
}
}  // namespace

void SdlRenderer::uncoveredParts(const PixelRect& area, std::vector<PixelRect>& parts) {
    subtractCovers(area, coversInForce_.data(), coversInForce_.size(), parts);
    coveredPixels_ += pixelsOf(area);
    for (const PixelRect& part : parts) coveredPixels_ -= pixelsOf(part);
}

// With AfterLastUse, everything the frame needs of a picture's pixels is read while the
// covers are worked out (back to front), and they are let go of at its earliest draw there
// (its scaled copies are made from the uploaded one). So a picture is loaded at most once a
// frame, and pictures drawn far apart are not held together.
void SdlRenderer::flush() {
    // Worked out for this frame by endFrame; any other flush (a shot, a switch) draws it whole.
    std::vector<PixelRect> areas;
    areas.swap(changed_);
    redrawn_.clear();
    backdropDraws_ = 0;
    if (pending_.empty()) {
        clearNow();
        return;
    }
    BackdropPlan plan = planBackdrop();
    if (!areas.empty()) {
        // A new backdrop is kept only from a frame drawn whole, and one is mended in part only
        // where the frame is drawn again.
        plan.to = plan.from;
        for (const PixelRect& r : plan.mend)
            if (std::none_of(areas.begin(), areas.end(), [&](const PixelRect& a) { return a.contains(r); })) areas.clear();
    }
    const bool keepsNew = plan.to > plan.from;
    const bool release = pixelRelease_ == PixelRelease::AfterLastUse;
    std::unordered_map<const Texture*, size_t> firstUse;
    if (release)
        for (size_t i = 0; i < pending_.size(); ++i)
            if (const Texture* t = pending_[i].keep.get()) firstUse.try_emplace(t, i);
    hiddenCount_ = 0;
    coveredPixels_ = 0;
    std::vector<PixelRect>& covers = covers_;
    covers.clear();
    // Covers from here on are those of the draws kept in a new backdrop (or mended in the one
    // kept): the frames that start from it may not have the draws after them, so only their
    // own count for them.
    size_t segment = 0, afterBackdrop = 0;
    const size_t lowest = plan.mend.empty() ? plan.from : 0;
    for (size_t i = pending_.size(); i-- > lowest;) {
        if (i + 1 == plan.to || i + 1 == plan.from) segment = covers.size();
        if (i + 1 == plan.from) afterBackdrop = covers.size();
        Pending& p = pending_[i];
        const Texture* t = p.keep.get();
        p.hidden = p.reach.empty() || std::any_of(covers.begin() + ptrdiff_t(segment), covers.end(),
                                                  [&](const PixelRect& c) { return c.contains(p.reach); });
        if (!p.hidden && p.kind == Pending::Kind::Rect && upright(p.transform)) {
            subtractCovers(p.reach, covers.data() + segment, covers.size() - segment, p.bands);
            p.hidden = p.bands.empty();
            if (!p.hidden) coveredPixels_ += pixelsOf(p.reach);
            for (const PixelRect& band : p.bands) coveredPixels_ -= pixelsOf(band);
            if (p.bands.size() == 1 && p.reach.contains(p.bands[0]) && p.bands[0].contains(p.reach)) p.bands.clear();
        }
        if (p.hidden) coveredPixels_ += pixelsOf(p.reach);
        p.coversFrom = segment;
        p.coversAfter = covers.size();
        if (!p.hidden) {
            addOpaqueCovers(p, covers);
            if (release) readAhead(p);
        }
        if (release && t && firstUse[t] == i) letGo(t);
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const PixelRect output{0, 0, ow, oh};
    if (lowest == plan.from) afterBackdrop = covers.size();
    for (size_t i = plan.from; i < pending_.size(); ++i) hiddenCount_ += pending_[i].hidden;
    backdropDraws_ = plan.from;
    mendBackdrop(plan);
    if (!areas.empty()) {
        redrawnPixels_ = 0;
        for (const PixelRect& area : areas) {
            drawWithin(area, plan.from);
            redrawnPixels_ += pixelsOf(area);
        }
        clearPending_.reset();
        redrawn_ = std::move(areas);
    } else {
        redrawnPixels_ = pixelsOf(output);
        if (plan.from > 0) {
            clearPending_.reset();
            // Not where a later draw paints over, but whole when a new one is kept over it: the
            // draws kept with it may leave some of it showing.
            if (keepsNew) parts_.assign(1, output);
            else subtractCovers(output, covers.data(), afterBackdrop, parts_);
            for (const PixelRect& part : parts_) restoreBackdrop(part);
        } else if (std::any_of(covers.begin() + ptrdiff_t(segment), covers.end(),
                               [&](const PixelRect& c) { return c.contains(output); })) {
            clearPending_.reset();
        }
        clearNow();
        for (size_t i = plan.from;; ++i) {
            if (keepsNew && i == plan.to) keepBackdrop(i);
            if (i == pending_.size()) break;
            Pending& p = pending_[i];
            if (!p.hidden) drawPending(p, p.clip);
        }
    }
    coversInForce_.clear();
    pending_.clear();
    signatures_.clear();
    pendingVertices_.clear();
    applyClip();
}

void SdlRenderer::drawPending(const Pending& p, const PixelRect& clip) {
    coversInForce_.clear();
    for (size_t k = p.coversFrom; k < p.coversAfter; ++k)
        if (!covers_[k].intersection(p.reach).empty()) coversInForce_.push_back(covers_[k]);
    setClip(clip);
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

// Begun as the whole frame would be (from the backdrop or cleared), then every draw from `first`
// on that reaches into the area drawn clipped to it.
void SdlRenderer::drawWithin(const PixelRect& area, size_t first) {
    if (first > 0) restoreBackdrop(area);
    else clearWithin(area);
    for (size_t i = first; i < pending_.size(); ++i)
        if (const Pending& p = pending_[i]; !p.hidden && !p.reach.intersection(area).empty())
            drawPending(p, p.clip.intersection(area));
}

void SdlRenderer::clearWithin(const PixelRect& area) {
    if (!clearPending_) return;
    const Color4B c = *clearPending_;
    setClip(area);
    const SDL_Rect r{area.x, area.y, area.w, area.h};
    if (c.a != 255 || !vectorsDraw() || !fillWithVectors(r, c)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &r);
    }
}

void SdlRenderer::readAhead(const Pending& p) {
    const Texture* t = p.keep.get();
    if (!t || !textureFor(t) || p.kind != Pending::Kind::Quad || turnedBack(p.transform, p.quad)) return;
    SDL_Vertex corners[4];
    quadCorners(p.transform, p.quad, corners);
    const Blit blit = blitOf(t, corners);
    const PixelRect& s = blit.source;
    if (!s.empty()) t->coverageOf({s.x, s.y, s.w, s.h});
}

}  // namespace engine
