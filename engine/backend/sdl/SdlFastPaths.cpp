// The renderer's fast paths for textured quads. Each one draws exactly what SDL would draw
// for the quad as sent: SDL's software renderer turns an axis-aligned quad into a blit of
// the source rectangle (texture coordinates times the texture size, truncated) onto the
// destination rectangle (its float corners, truncated), stretching by nearest pixels.
#include <SDL.h>

#include "ScaledCopies.h"
#include "SdlBlend.h"
#include "sdl/SdlRenderer.h"
#include "engine/Texture.h"

namespace engine {

namespace {
bool inside(const SDL_Rect& r, const SDL_Rect& area) {
    return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h;
}
}  // namespace

void SdlRenderer::setFastPaths(bool on) {
    flush();
    fastPaths_ = on;
}

void SdlRenderer::setVectorBlending(bool on) {
    flush();
    vectorBlending_ = on;
}

size_t SdlRenderer::getScaledCopyBytes() const { return scaled_->bytes(); }

void SdlRenderer::copy(SDL_Texture* t, const void* source, const void* destination, const Color4B& color,
                       BlendMode blend) {
    if (blend != BlendMode::Additive && vectorsDraw() &&
        blendWithVectors(t, static_cast<const SDL_Rect*>(source), destination, color, blend))
        return;
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    SDL_SetTextureBlendMode(t, sdlBlend(blend));
    SDL_RenderCopyF(renderer_, t, static_cast<const SDL_Rect*>(source), static_cast<const SDL_FRect*>(destination));
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
}

SdlRenderer::Blit SdlRenderer::blitOf(const Texture* texture, const SDL_Vertex* v) {
    const SDL_FPoint a = v[0].position, b = v[2].position;
    const SDL_FPoint ua = v[0].tex_coord, ub = v[2].tex_coord;
    // Upright, unmirrored, uniformly coloured (one colour for the whole quad).
    if (a.y != v[1].position.y || b.x != v[1].position.x || a.x != v[3].position.x || b.y != v[3].position.y) return {};
    if (!(a.x < b.x && a.y < b.y && ua.x < ub.x && ua.y < ub.y)) return {};
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    Blit blit;
    PixelRect& s = blit.source;
    s.x = int(ua.x * tw);
    s.y = int(ua.y * th);
    s.w = int(ub.x * tw - float(s.x));
    s.h = int(ub.y * th - float(s.y));
    const PixelRect to{int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)};
    if (s.empty() || to.empty()) return {};
    blit.to = to;
    return blit;
}

// Corners: top-left, top-right, bottom-right, bottom-left on screen. False leaves the quad
// to the ordinary path, with `blend` the mode to send it with.
bool SdlRenderer::drawQuadFast(SDL_Texture* t, const TexturedQuad& q, const SDL_Vertex* v, BlendMode& blend) {
    const Blit blit = blitOf(q.texture, v);
    if (blit.source.empty()) return false;
    const SDL_Rect s{blit.source.x, blit.source.y, blit.source.w, blit.source.h};
    const SDL_Rect to{blit.to.x, blit.to.y, blit.to.w, blit.to.h};
    auto coverage = q.texture->coverageOf({s.x, s.y, s.w, s.h});
    if (!coverage) return false;
    const bool blends = q.blend != BlendMode::None;
    // Fully transparent pixels blended or added change nothing.
    if (blends && coverage->content.empty()) return true;
    auto blendFor = [&](bool opaque) {
        return q.blend == BlendMode::Alpha && opaque && q.color.a == 255 ? BlendMode::None : q.blend;
    };

    if (!software_) {
        // A GPU stretches and filters as it likes: only the blending is spared.
        blend = blendFor(coverage->opaque);
        return false;
    }
    if (to.w == s.w && to.h == s.h) {
        // Drawn tile by tile, at the pixels each lands on in the whole blit: transparent tiles
        // left out, opaque ones copied. A copy overwrites transparent pixels too: drawn whole.
        if (!blends) {
            copyUncovered(t, blit.source, to.x, to.y, q.color, blendFor(coverage->opaque));
            return true;
        }
        for (const auto& span : coverage->spans) {
            const PixelRect from{span.box.x, span.box.y, span.box.w, span.box.h};
            copyUncovered(t, from, to.x + from.x - s.x, to.y + from.y - s.y, q.color, blendFor(span.opaque));
        }
        return true;
    }
    // A stretch clipped inside the target samples from the clipped source and so differs from
    // a 1:1 blit of the whole stretched copy; one reaching past the target SDL stretches into a
    // copy itself.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const bool pastTarget = to.x < 0 || to.y < 0 || to.x + to.w > ow || to.y + to.h > oh;
    if (!pastTarget && !inside(to, SDL_Rect{clip_.x, clip_.y, clip_.w, clip_.h})) return false;
    SDL_Texture* scaled = scaled_->find(renderer_, q.texture, t, s, to.w, to.h);
    if (!scaled) return false;
    copyUncovered(scaled, {0, 0, to.w, to.h}, to.x, to.y, q.color, blendFor(coverage->opaque));
    return true;
}

// SDL truncates a blit's destination, so one placed at whole pixels lands where it says.
void SdlRenderer::copyUncovered(SDL_Texture* t, const PixelRect& source, int toX, int toY, const Color4B& color,
                                BlendMode blend) {
    uncoveredParts({toX, toY, source.w, source.h}, parts_);
    for (const PixelRect& part : parts_) {
        const SDL_Rect from{source.x + part.x - toX, source.y + part.y - toY, part.w, part.h};
        const SDL_FRect at{float(part.x), float(part.y), float(part.w), float(part.h)};
        copy(t, &from, &at, color, blend);
    }
}

}  // namespace engine
