#include "engine/Texture.h"

#include <SDL.h>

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
    return true;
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
