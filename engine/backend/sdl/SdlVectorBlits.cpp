// The software renderer's blits and fills done by our own blending (PixelBlend.h), and its
// opaque copies and fills by plain stores, straight into the pixels SDL draws into: the same
// rectangles SDL would work out for the same calls, clipped as it clips them. SDL's queued
// drawing is flushed first, so everything lands in the order it was asked for.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PixelBlend.h"
#include "sdl/SdlRenderer.h"

namespace engine {

namespace {
// Our blending needs four bytes a pixel with the colours where the pictures (ARGB8888) have
// them: in memory blue, green, red, alpha.
bool sameLayoutAsPictures(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN && f->BytesPerPixel == 4 && f->Rmask == 0x00ff0000 && f->Gmask == 0x0000ff00 && f->Bmask == 0x000000ff &&
           (f->Amask == 0xff000000 || f->Amask == 0) && !SDL_MUSTLOCK(s);
}

pixelblend::Pixels at(SDL_Surface* s, int x, int y) {
    return {static_cast<uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch + ptrdiff_t(x) * 4, s->pitch};
}

// SDL fills with non-temporal stores too.
void fillPixels(pixelblend::Pixels into, int width, int height, uint32_t pixel) {
    for (int y = 0; y < height; ++y) std::fill_n(reinterpret_cast<uint32_t*>(into.row0 + ptrdiff_t(y) * into.pitch), width, pixel);
}
// Where the draw lands inside the clip and the surface; empty for nothing.
SDL_Rect visiblePart(const SDL_Rect& r, const SDL_Rect& clip, const SDL_Surface* s) {
    SDL_Rect bounds{0, 0, s->w, s->h}, inClip, visible{0, 0, 0, 0};
    if (SDL_IntersectRect(&clip, &bounds, &inClip)) SDL_IntersectRect(&r, &inClip, &visible);
    return visible;
}
}  // namespace

SDL_Surface* SdlRenderer::drawnSurface() const {
    SDL_Surface* s = target_ ? target_ : window_ ? SDL_GetWindowSurface(window_) : nullptr;
    return s && s->pixels && sameLayoutAsPictures(s) ? s : nullptr;
}

bool SdlRenderer::blendWithVectors(SDL_Texture* t, const SDL_Rect* source, const void* destination,
                                   const Color4B& color, BlendMode blend) {
    const bool copies = blend == BlendMode::None;
    if (copies && (color.r & color.g & color.b & color.a) != 255) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return false;
    const SDL_Rect from = source ? *source : SDL_Rect{0, 0, tw, th};
    // SDL truncates the corner and the size of a copy's destination on their own.
    const auto* d = static_cast<const SDL_FRect*>(destination);
    const SDL_Rect to{int(d->x), int(d->y), int(d->w), int(d->h)};
    if (to.w != from.w || to.h != from.h) return false;  // a stretch: SDL's
    SDL_Surface* surface = drawnSurface();
    if (!surface) return false;
    const SDL_Rect visible = visiblePart(to, SDL_Rect{clip_.x, clip_.y, clip_.w, clip_.h}, surface);
    if (visible.w <= 0 || visible.h <= 0) return true;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    const auto* picture = static_cast<const uint8_t*>(pixels) + ptrdiff_t(from.y + visible.y - to.y) * pitch +
                          ptrdiff_t(from.x + visible.x - to.x) * 4;
    const pixelblend::Pixels into = at(surface, visible.x, visible.y);
    if (copies) {
        // SDL copies with non-temporal stores, which leave the target out of the cache for
        // everything blended over it next.
        for (int y = 0; y < visible.h; ++y)
            std::memcpy(into.row0 + ptrdiff_t(y) * into.pitch, picture + ptrdiff_t(y) * pitch, size_t(visible.w) * 4);
    } else {
        const pixelblend::Tint tint{{color.b, color.g, color.r, color.a}};  // in the pixels' byte order
        pixelblend::blendPicture(picture, pitch, into, visible.w, visible.h, tint);
    }
    SDL_UnlockTexture(t);
    return true;
}

bool SdlRenderer::trianglesWithVectors(SDL_Texture* t, const SDL_Vertex* v, size_t count, const int* indices) {
    auto corner = [&](size_t i) -> const SDL_Vertex& { return v[indices ? size_t(indices[i]) : i]; };
    auto sameColour = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // SDL blits triangles that make an upright rectangle as one; only turned ones are ours.
    auto upright = [](const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x || a.y == b.y; };
    auto far = [](const SDL_FPoint& p) { return !(std::fabs(p.x) <= 8192 && std::fabs(p.y) <= 8192); };
    for (size_t i = 0; i < count; i += 3) {
        const SDL_Vertex &a = corner(i), &b = corner(i + 1), &c = corner(i + 2);
        if (!sameColour(a.color, b.color) || !sameColour(a.color, c.color) || upright(a.position, b.position) ||
            upright(b.position, c.position) || upright(a.position, c.position) || far(a.position) || far(b.position) ||
            far(c.position))
            return false;
    }
    SDL_Surface* surface = drawnSurface();
    int tw = 0, th = 0;
    if (!surface || SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return false;
    SDL_Rect clip{0, 0, 0, 0};
    const SDL_Rect bounds{0, 0, surface->w, surface->h}, wanted{clip_.x, clip_.y, std::max(0, clip_.w), std::max(0, clip_.h)};
    if (!SDL_IntersectRect(&wanted, &bounds, &clip)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    const pixelblend::Area area{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
    const pixelblend::Pixels into = at(surface, 0, 0);
    for (size_t i = 0; i < count; i += 3) {
        pixelblend::Triangle triangle;
        for (int k = 0; k < 3; ++k) {
            // As SDL turns a vertex into pixels: truncated, the target's in half pixels.
            const SDL_Vertex& c = corner(i + size_t(k));
            triangle.source[k] = {int(c.tex_coord.x * float(tw)), int(c.tex_coord.y * float(th))};
            triangle.target[k] = {int(c.position.x) * 2, int(c.position.y) * 2};
        }
        const SDL_Color& c = corner(i).color;
        pixelblend::blendTriangle(static_cast<const uint8_t*>(pixels), pitch, into, area, triangle,
                                  pixelblend::Tint{{c.b, c.g, c.r, c.a}});
    }
    SDL_UnlockTexture(t);
    return true;
}

bool SdlRenderer::fillWithVectors(const SDL_Rect& rect, const Color4B& color) {
    SDL_Surface* surface = drawnSurface();
    if (!surface) return false;
    const SDL_Rect visible = visiblePart(rect, SDL_Rect{clip_.x, clip_.y, clip_.w, clip_.h}, surface);
    if (visible.w <= 0 || visible.h <= 0) return true;
    SDL_RenderFlush(renderer_);
    const pixelblend::Pixels into = at(surface, visible.x, visible.y);
    if (color.a == 255) {
        fillPixels(into, visible.w, visible.h, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        return true;
    }
    const uint8_t colour[4] = {color.b, color.g, color.r, color.a};
    pixelblend::blendFill(into, visible.w, visible.h, colour);
    return true;
}

bool SdlRenderer::clearWithVectors(const Color4B& color) {
    SDL_Surface* surface = drawnSurface();
    if (!surface) return false;
    SDL_RenderFlush(renderer_);
    fillPixels(at(surface, 0, 0), surface->w, surface->h, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    return true;
}

}  // namespace engine
