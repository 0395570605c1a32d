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

namespace {
constexpr int kTile = 32;
enum class TileKind { Empty, Opaque, Mixed };
}  // namespace

std::optional<Texture::Coverage> Texture::coverageOf(const PixelBox& r) const {
    for (const auto& [region, coverage] : coverage_)
        if (region == r) return coverage;
    if (!surface_ || r.empty() || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return std::nullopt;
    Coverage c;
    c.opaque = true;
    int x0 = r.x + r.w, y0 = r.y + r.h, x1 = r.x - 1, y1 = r.y - 1;
    std::vector<Span> previousRow;
    for (int ty = r.y; ty < r.y + r.h; ty += kTile) {
        const int th = std::min(kTile, r.y + r.h - ty);
        std::vector<Span> row;
        for (int tx = r.x; tx < r.x + r.w; tx += kTile) {
            const int tw = std::min(kTile, r.x + r.w - tx);
            bool any = false, all = true;
            for (int y = ty; y < ty + th; ++y) {
                const auto* line = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch;
                for (int x = tx; x < tx + tw; ++x) {
                    const uint8_t a = line[x * 4 + 3];
                    if (a != 255) all = false;
                    if (a == 0) continue;
                    any = true;
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
            c.opaque = c.opaque && all;
            if (!any) continue;
            if (!row.empty() && row.back().opaque == all && row.back().box.x + row.back().box.w == tx)
                row.back().box.w += tw;
            else
                row.push_back({{tx, ty, tw, th}, all});
        }
        // A row of tiles laid out like the one above makes that one taller.
        bool same = row.size() == previousRow.size();
        for (size_t i = 0; same && i < row.size(); ++i)
            same = row[i].opaque == previousRow[i].opaque && row[i].box.x == previousRow[i].box.x &&
                   row[i].box.w == previousRow[i].box.w;
        if (same && !row.empty()) {
            for (size_t i = 0; i < row.size(); ++i) c.spans[c.spans.size() - row.size() + i].box.h += th;
        } else {
            c.spans.insert(c.spans.end(), row.begin(), row.end());
            previousRow = row;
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
