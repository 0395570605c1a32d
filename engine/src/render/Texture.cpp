#include "engine/Texture.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

Texture::~Texture() {
    handle_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

bool Texture::adopt(SDL_Surface* surface) {
    if (!surface) return false;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return false;
    }
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = rgba;
    width_ = rgba->w;
    height_ = rgba->h;
    ++version_;
    coverage_.clear();
    return true;
}

std::optional<Texture::Coverage> Texture::coverageOf(const PixelBox& r) const {
    for (const auto& [region, coverage] : coverage_)
        if (region == r) return coverage;
    if (!surface_ || r.empty() || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return std::nullopt;
    Coverage c;
    c.opaque = true;
    int x0 = r.x + r.w, y0 = r.y + r.h, x1 = r.x - 1, y1 = r.y - 1;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch;
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint8_t a = row[x * 4 + 3];
            if (a != 255) c.opaque = false;
            if (a == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0) c.content = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    coverage_.emplace_back(r, c);
    return c;
}

RefPtr<Texture> Texture::createWithSurface(SDL_Surface* surface) {
    RefPtr<Texture> t(new Texture());
    if (!t->adopt(surface)) return nullptr;
    return t;
}

RefPtr<Texture> Texture::createWithRgba(int width, int height, const uint8_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y)
        SDL_memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch, pixels + size_t(y) * width * 4,
                   size_t(width) * 4);
    return createWithSurface(s);
}

bool Texture::replaceSurface(SDL_Surface* surface) { return adopt(surface); }

}  // namespace engine
