#pragma once
// Pictures the software renderer keeps drawing at one size, held already scaled to that size,
// so that each frame blits them 1:1 instead of stretching them again. A copy is made when a
// picture is drawn at a size it was drawn at in one of the last 30 frames (a picture being
// scaled by an action makes none) and goes when it has not been drawn for a second or when
// the byte budget needs the room, least recently used first.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "engine/Texture.h"

namespace engine {

class ScaledCopies {
public:
    explicit ScaledCopies(size_t byteBudget) : budget_(byteBudget) {}
    ~ScaledCopies() { clear(); }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    void beginFrame();
    // `source` of the texture scaled to w x h pixels, as SDL's nearest-pixel stretch makes it;
    // null until the size is steady, or when it would not fit the budget. `uploaded` is the
    // software renderer's streaming copy of the texture: the copy is made from its pixels, so
    // that a picture which has let go of its own need not be read from its file again.
    SDL_Texture* find(SDL_Renderer* renderer, const Texture* texture, SDL_Texture* uploaded, const SDL_Rect& source, int w,
                      int h);
    // Whether that copy is held already (find would give it).
    bool holds(const Texture* texture, const SDL_Rect& source, int w, int h) const;
    void clear();
    size_t bytes() const { return bytes_; }
    size_t count() const { return entries_.size(); }

private:
    struct Key {
        const Texture* texture;
        uint64_t version;
        int x, y, sw, sh, w, h;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        RefPtr<Texture> keep;  // so the key's texture cannot be another one at the same address
        SDL_Texture* copy = nullptr;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        std::list<Key>::iterator age;
    };
    static Key keyOf(const Texture* texture, const SDL_Rect& source, int w, int h);
    SDL_Texture* make(SDL_Renderer* renderer, SDL_Texture* uploaded, const SDL_Rect& source, int w, int h) const;
    void drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);

    size_t budget_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::list<Key> lru_;  // most recently drawn at the front
    // Sizes seen once, with the frame they were seen in.
    std::unordered_map<Key, uint64_t, KeyHash> seen_;
};

}  // namespace engine
