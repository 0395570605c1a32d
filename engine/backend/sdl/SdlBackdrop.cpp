// The backdrop: the shop's frames start with the same layers (the sky, the walls, the floor)
// and only the customers over them move. With the vector blending, the output as the first
// draws that stayed the same from the last frame leave it is copied aside; the frames after it
// that start with the same draws (by their signatures, and with the same output, viewport and
// clear) copy it back instead of drawing them. What those draws look like depends on nothing
// but what they ask for, so the frame comes out pixel for pixel as one drawn whole. A few draws
// among them that change, come or go (a customer walking in behind the walls) only reach so
// far: the backdrop is drawn again there, from the frame's own draws, and kept so.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "ScaledCopies.h"
#include "sdl/SdlRenderer.h"

namespace engine {

namespace {
// A backdrop kept unused for this many frames lets go of its pixels.
constexpr uint64_t kIdleBackdropFrames = 60;
// At most this many of its draws changed, came or went, and within at most this share of the
// output, for the backdrop to be mended rather than drawn afresh.
constexpr size_t kMostMendedDraws = 4;
constexpr size_t kMostMendedShare = 4;  // one in
// Stands for a draw whose pixels will change when nothing it asks for does (see standFor).
constexpr uint64_t kDrawnOtherwiseNext = ~uint64_t(0);

// The pixels of `area` copied from one picture of four bytes a pixel into another.
template <class PixelRect>
void copyArea(uint8_t* to, size_t toPitch, const uint8_t* from, size_t fromPitch, const PixelRect& area) {
    for (int y = area.y; y < area.y + area.h; ++y)
        std::memcpy(to + toPitch * size_t(y) + size_t(area.x) * 4, from + fromPitch * size_t(y) + size_t(area.x) * 4,
                    size_t(area.w) * 4);
}
}  // namespace

void SdlRenderer::setKeepsBackdrop(bool on) {
    flush();
    keepsBackdrop_ = on;
    if (!on) {
        dropBackdrop();
        backdrop_.pixels = {};
        lastSignatures_.clear();
    }
}

void SdlRenderer::dropBackdrop() {
    backdrop_.signatures.clear();
    backdrop_.reaches.clear();
    backdrop_.pictures.clear();
}

size_t SdlRenderer::findBackdrop(const std::vector<uint64_t>& now, std::vector<PixelRect>& mend) {
    const std::vector<uint64_t>& kept = backdrop_.signatures;
    const size_t count = kept.size();
    size_t head = 0;
    while (head < count && head < now.size() && kept[head] == now[head]) ++head;
    if (head == count) return count;
    // Where the rest of its draws end in this frame: as many of them as can be found again at
    // the end, with the fewest draws between them changed.
    size_t end = 0, tail = 0;
    bool found = false;
    const size_t last = std::min(now.size(), count + kMostMendedDraws);
    for (size_t to = std::max(head, count > kMostMendedDraws ? count - kMostMendedDraws : 0); to <= last; ++to) {
        size_t same = 0;
        while (same < count - head && same < to - head && kept[count - 1 - same] == now[to - 1 - same]) ++same;
        if (count - head - same > kMostMendedDraws || to - head - same > kMostMendedDraws) continue;
        const auto off = [&](size_t at) { return at > count ? at - count : count - at; };
        if (!found || same > tail || (same == tail && off(to) < off(end))) end = to, tail = same, found = true;
    }
    if (!found) return 0;
    mend.clear();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const PixelRect output{0, 0, ow, oh};
    for (size_t i = head; i < count - tail; ++i) mend.push_back(backdrop_.reaches[i].intersection(output));
    for (size_t i = head; i < end - tail; ++i) mend.push_back(pending_[i].reach.intersection(output));
    std::erase_if(mend, [](const PixelRect& r) { return r.empty(); });
    joinTouching(mend);
    size_t pixels = 0;
    for (const PixelRect& r : mend) pixels += size_t(r.w) * size_t(r.h);
    if (pixels * kMostMendedShare > size_t(ow) * size_t(oh)) return 0;
    // A draw cut by a part's edge must put down the same pixels clipped; one inside it is drawn
    // whole, as it is (a customer who has just come in, not scaled to size yet).
    for (size_t i = 0; i < end; ++i) {
        const PixelRect& reach = pending_[i].reach;
        if (std::any_of(mend.begin(), mend.end(),
                        [&](const PixelRect& r) { return !r.intersection(reach).empty() && !r.contains(reach); }) &&
            !drawsTheSameClipped(pending_[i]))
            return 0;
    }
    return end;
}

SdlRenderer::BackdropPlan SdlRenderer::planBackdrop() {
    // A frame drawn by SDL's blitters, or without the fast paths, leaves the backdrop as it is:
    // its pixels stay right for the frames drawn with the vector blending.
    SDL_Surface* surface = drawnSurface();
    if (!keepsBackdrop_ || !vectorsDraw() || !surface) return {};
    if (pixelRelease_ != PixelRelease::WhenIdle) {
        dropBackdrop();
        return {};
    }
    const std::vector<uint64_t>& now = signatures();
    const uint64_t settings = outputSettings();
    BackdropPlan plan;
    size_t from = 0;
    if (!backdrop_.signatures.empty() && backdrop_.settings == settings && backdrop_.surface == surface &&
        backdrop_.width == surface->w && backdrop_.height == surface->h)
        from = findBackdrop(now, plan.mend);
    if (!from) {
        plan.mend.clear();
        dropBackdrop();
        if (frame_ - backdrop_.lastUsed > kIdleBackdropFrames) backdrop_.pixels = {};
    }
    // The draws that begin this frame as they began the last one.
    size_t stable = 0;
    if (lastSettings_ == settings)
        while (stable < now.size() && stable < lastSignatures_.size() && now[stable] == lastSignatures_[stable]) ++stable;
    lastSettings_ = settings;
    lastSignatures_ = now;
    // Kept anew only when the draws it would spare reach at least the output's pixels, which is
    // what copying it back costs.
    size_t reached = 0;
    for (size_t i = from; i < stable; ++i) reached += size_t(pending_[i].reach.w) * size_t(pending_[i].reach.h);
    const bool worth = stable > from && reached >= size_t(surface->w) * size_t(surface->h);
    plan.from = from;
    plan.to = worth ? stable : from;
    return plan;
}

void SdlRenderer::keepBackdrop(size_t draws) {
    SDL_Surface* surface = drawnSurface();
    if (!surface) return;
    SDL_RenderFlush(renderer_);
    const size_t row = size_t(surface->w) * 4;
    backdrop_.pixels.resize(row * size_t(surface->h));
    copyArea(backdrop_.pixels.data(), row, static_cast<const uint8_t*>(surface->pixels), size_t(surface->pitch),
             PixelRect{0, 0, surface->w, surface->h});
    backdrop_.settings = lastSettings_;
    backdrop_.surface = surface;
    backdrop_.width = surface->w;
    backdrop_.height = surface->h;
    standFor(draws);
}

// A picture stretched by SDL because its scaled copy is not made yet is blitted from the copy
// the next frame, which rounds otherwise: it counts as changed then, and is drawn again.
void SdlRenderer::standFor(size_t draws) {
    backdrop_.signatures.assign(signatures_.begin(), signatures_.begin() + ptrdiff_t(draws));
    backdrop_.reaches.clear();
    backdrop_.pictures.clear();
    for (size_t i = 0; i < draws; ++i) {
        if (awaitsScaledCopy(pending_[i])) backdrop_.signatures[i] = kDrawnOtherwiseNext;
        backdrop_.reaches.push_back(pending_[i].reach);
        if (pending_[i].keep) backdrop_.pictures.push_back(pending_[i].keep);
    }
    backdrop_.lastUsed = frame_;
}

bool SdlRenderer::awaitsScaledCopy(const Pending& p) const {
    if (p.kind != Pending::Kind::Quad || !p.quad.texture || turnedBack(p.transform, p.quad)) return false;
    SDL_Vertex corners[4];
    quadCorners(p.transform, p.quad, corners);
    const Blit blit = blitOf(p.quad.texture, corners);
    const PixelRect &s = blit.source, &to = blit.to;
    return !s.empty() && (to.w != s.w || to.h != s.h) && !scaled_->holds(p.quad.texture, SDL_Rect{s.x, s.y, s.w, s.h}, to.w, to.h);
}

void SdlRenderer::mendBackdrop(const BackdropPlan& plan) {
    SDL_Surface* surface = drawnSurface();
    if (plan.mend.empty() || !surface) return;
    for (const PixelRect& area : plan.mend) {
        clearWithin(area);
        for (size_t i = 0; i < plan.from; ++i)
            if (const Pending& p = pending_[i]; !p.hidden && !p.reach.intersection(area).empty())
                drawPending(p, p.clip.intersection(area));
    }
    SDL_RenderFlush(renderer_);
    for (const PixelRect& area : plan.mend)
        copyArea(backdrop_.pixels.data(), size_t(backdrop_.width) * 4, static_cast<const uint8_t*>(surface->pixels),
                 size_t(surface->pitch), area);
    standFor(plan.from);
}

void SdlRenderer::restoreBackdrop(const PixelRect& area) {
    SDL_Surface* surface = drawnSurface();
    const PixelRect part = area.intersection({0, 0, backdrop_.width, backdrop_.height});
    if (!surface || part.empty()) return;
    SDL_RenderFlush(renderer_);
    copyArea(static_cast<uint8_t*>(surface->pixels), size_t(surface->pitch), backdrop_.pixels.data(),
             size_t(backdrop_.width) * 4, part);
    backdrop_.lastUsed = frame_;
}

}  // namespace engine
