#include "ScaledCopies.h"

#include <functional>

namespace engine {

namespace {
constexpr uint64_t kUnusedFrames = 60;
// A size asked for again within this many frames is steady. A picture swaying by fractions of
// a pixel may land on two sizes a pixel apart, taking turns; one being scaled by an action
// never comes back to a size.
constexpr uint64_t kSteadyWithin = 30;
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

// Multiplying before each xor makes the order of the numbers count, so swapping x and y gives a
// different hash.
size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.texture) ^ std::hash<uint64_t>()(k.version);
    for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

void ScaledCopies::beginFrame() {
    ++frame_;
    // The sweep runs every 60th frame only, so an unused copy goes at an age of 61 to 120 frames:
    // one last drawn in frame 60 survives the sweep at 120 and goes at 180.
    if (frame_ % kUnusedFrames) return;
    // The iterator moves on before drop erases its element; erasing from an unordered_map leaves
    // the other iterators valid.
    for (auto it = entries_.begin(); it != entries_.end();)
        if (frame_ - it->second.lastFrame > kUnusedFrames) drop(it++);
        else ++it;
    for (auto it = seen_.begin(); it != seen_.end();)
        it = frame_ - it->second > kSteadyWithin ? seen_.erase(it) : std::next(it);
}

SDL_Texture* ScaledCopies::find(SDL_Renderer* renderer, const Texture* texture, SDL_Texture* uploaded,
                                const SDL_Rect& source, int w, int h) {
    const Key key = keyOf(texture, source, w, h);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastFrame = frame_;
        lru_.splice(lru_.begin(), lru_, it->second.age);
        return it->second.copy;
    }
    auto [seenAt, fresh] = seen_.try_emplace(key, frame_);
    if (fresh || seenAt->second == frame_) return nullptr;
    if (frame_ - seenAt->second > kSteadyWithin) {
        seenAt->second = frame_;
        return nullptr;
    }
    seen_.erase(seenAt);
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (bytes > budget_) return nullptr;
    while (bytes_ + bytes > budget_ && !lru_.empty()) drop(entries_.find(lru_.back()));
    SDL_Texture* copy = make(renderer, uploaded, source, w, h);
    if (!copy) return nullptr;
    lru_.push_front(key);
    entries_.emplace(key, Entry{RefPtr<Texture>(const_cast<Texture*>(texture)), copy, bytes, frame_, lru_.begin()});
    bytes_ += bytes;
    return copy;
}

ScaledCopies::Key ScaledCopies::keyOf(const Texture* texture, const SDL_Rect& source, int w, int h) {
    return {texture, texture->getVersion(), source.x, source.y, source.w, source.h, w, h};
}

// Only a look: it does not refresh the copy's age or its place in the eviction order.
bool ScaledCopies::holds(const Texture* texture, const SDL_Rect& source, int w, int h) const {
    return entries_.count(keyOf(texture, source, w, h)) != 0;
}

// Stretched the way SDL's software renderer stretches a picture that reaches past its target:
// nearest pixels into a surface of the final size, no blending, no colour.
SDL_Texture* ScaledCopies::make(SDL_Renderer* renderer, SDL_Texture* uploaded, const SDL_Rect& source, int w,
                                int h) const {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(uploaded, &source, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface* region = SDL_CreateRGBSurfaceWithFormatFrom(pixels, source.w, source.h, 32, pitch, kPixelFormat);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPixelFormat);
    SDL_Texture* copy = nullptr;
    if (region && scaled) {
        SDL_SetSurfaceBlendMode(region, SDL_BLENDMODE_NONE);
        SDL_Rect whole{0, 0, w, h};
        // Streaming, so that the renderer's own blending can read it.
        if (SDL_BlitScaled(region, nullptr, scaled, &whole) == 0)
            copy = SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (copy && SDL_UpdateTexture(copy, nullptr, scaled->pixels, scaled->pitch) != 0) {
            SDL_DestroyTexture(copy);
            copy = nullptr;
        }
    }
    if (region) SDL_FreeSurface(region);
    if (scaled) SDL_FreeSurface(scaled);
    SDL_UnlockTexture(uploaded);
    return copy;
}

// The list node is erased through the entry, so the entry itself has to go last.
void ScaledCopies::drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    if (it == entries_.end()) return;
    SDL_DestroyTexture(it->second.copy);
    bytes_ -= it->second.bytes;
    lru_.erase(it->second.age);
    entries_.erase(it);
}

// Destroying an SDL renderer also frees its textures, so this has to run while the renderer still
// exists.
void ScaledCopies::clear() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.copy);
    entries_.clear();
    lru_.clear();
    seen_.clear();
    bytes_ = 0;
}

}  // namespace engine
