// Our vector blending against SDL's software renderer drawing the same thing into a copy of
// the same target: pictures untinted, tinted and faded, translucent fills, over a table of
// shapes (one pixel, odd widths, rows starting anywhere, alpha 0 and 255 only).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "sdl/PixelBlend.h"

namespace {

namespace pixelblend = engine::pixelblend;
using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// Four bytes a pixel. On a little-endian machine ARGB8888 lies in memory as blue, green, red,
// alpha, so channel 3 is alpha throughout these tests.
SurfacePtr surface(int w, int h) { return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface}; }

// Every pixel's four bytes from `shade(x, y, channel)`.
template <class Shade>
void paint(SDL_Surface* s, Shade shade) {
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, not by width times 4, because a surface may pad its rows.
        auto* row = static_cast<uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            for (int c = 0; c < 4; ++c) row[x * 4 + c] = shade(x, y, c);
    }
}

SurfacePtr copyOf(SDL_Surface* s) {
    SurfacePtr c = surface(s->w, s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<uint8_t*>(c->pixels) + ptrdiff_t(y) * c->pitch,
                    static_cast<const uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch, size_t(s->w) * 4);
    return c;
}

// The largest difference of a colour channel (the target's alpha is nobody's concern).
int largestDifference(SDL_Surface* a, SDL_Surface* b) {
    int most = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + ptrdiff_t(y) * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + ptrdiff_t(y) * b->pitch;
        // Channels 0 to 2 are colour. The bytes are promoted to int before the subtraction, so a
        // difference can be negative and doesn't wrap.
        for (int x = 0; x < a->w; ++x)
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(ra[x * 4 + c] - rb[x * 4 + c]));
    }
    return most;
}

// A target of every shade, and SDL's software renderer drawing into it.
class PixelBlendTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = surface(80, 40);
        // Opaque, with colours that change from pixel to pixel: at x = 3, y = 1 channel 1 gets 111
        // + 91 + 71 = 273, which wraps to 17. As 37 is odd, no shade repeats in a channel within a
        // row of 80.
        paint(target.get(), [](int x, int y, int c) { return uint8_t(c == 3 ? 255 : (x * 37 + y * 91 + c * 71) % 256); });
    }
    // SDL's drawing of `picture` at `at` (its source rectangle `from`) and ours, side by side.
    int pictureDifference(SDL_Surface* picture, SDL_Rect from, SDL_Point at, SDL_Color tint) {
        // Both drawings start from equal copies, and target itself stays untouched for the next
        // comparison.
        SurfacePtr theirs = copyOf(target.get()), ours = copyOf(target.get());
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs.get());
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        // Same size as the source rectangle, so SDL copies without scaling and pixels match one to
        // one.
        const SDL_Rect to{at.x, at.y, from.w, from.h};
        SDL_RenderCopy(r, t, &from, &to);
        // SDL may queue drawing commands; flushing makes sure they have reached the surface before
        // its pixels are compared.
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        // Address of the first source pixel: for a start at column 5, row 3 that is three pitches
        // plus 20 bytes.
        const auto* row0 = static_cast<const uint8_t*>(picture->pixels) + ptrdiff_t(from.y) * picture->pitch + from.x * 4;
        pixelblend::Pixels where{static_cast<uint8_t*>(ours->pixels) + ptrdiff_t(at.y) * ours->pitch + at.x * 4, ours->pitch};
        // The tint is given in the byte order of the pixels, blue first, while SDL_Color starts
        // with red.
        pixelblend::blendPicture(row0, picture->pitch, where, from.w, from.h, pixelblend::Tint{{tint.b, tint.g, tint.r, tint.a}});
        return largestDifference(theirs.get(), ours.get());
    }
    // A unique_ptr whose deleter is a function pointer has no default constructor, so the deleter
    // is named here even while the pointer is null.
    SurfacePtr target{nullptr, SDL_FreeSurface};
};

}  // namespace

TEST_F(PixelBlendTest, PicturesBlendAsSdlBlendsThem) {
    struct Shape {
        const char* what;
        int w, h;       // the picture
        SDL_Rect from;  // the part drawn
        SDL_Point at;
    };
    // blendPicture gets pointers, pitches and a size but no bounds, so a shape must lie inside
    // both its picture and the 80 x 40 target. The odd one ends at column 3 + 61 = 64 and row 11 +
    // 17 = 28.
    const Shape shapes[] = {
        {"one pixel", 1, 1, {0, 0, 1, 1}, {5, 5}},
        {"three pixels", 3, 2, {0, 0, 3, 2}, {0, 0}},
        {"a vector and one", 9, 3, {0, 0, 9, 3}, {7, 1}},
        {"odd width, odd start", 61, 17, {0, 0, 61, 17}, {3, 11}},
        {"part of a picture from an odd column", 64, 20, {5, 3, 37, 13}, {1, 2}},
        {"the whole target", 80, 40, {0, 0, 80, 40}, {0, 0}},
    };
    struct Alphas {
        const char* what;
        uint8_t (*alpha)(int x, int y);
    };
    // The last entry mixes clear and opaque neighbours, so a shortcut for a group that is wholly
    // one or the other can't be taken there.
    const Alphas alphas[] = {
        {"every alpha", [](int x, int y) { return uint8_t((x * 13 + y * 29) % 256); }},
        {"alpha 0 only", [](int, int) { return uint8_t(0); }},
        {"alpha 255 only", [](int, int) { return uint8_t(255); }},
        {"0 and 255 by turns", [](int x, int) { return uint8_t(x % 2 ? 255 : 0); }},
    };
    struct Tinting {
        const char* what;
        SDL_Color tint;
    };
    const Tinting tints[] = {
        {"untinted", {255, 255, 255, 255}},
        {"tinted", {166, 200, 90, 255}},
        {"faded", {255, 255, 255, 120}},
        {"tinted and faded", {30, 255, 140, 200}},
        {"faded away", {255, 255, 255, 0}},
    };
    for (const Shape& shape : shapes)
        for (const Alphas& a : alphas) {
            SurfacePtr picture = surface(shape.w, shape.h);
            // Colour is painted even where alpha is 0, so a clear pixel that leaked its colour
            // into the target would show as a difference.
            paint(picture.get(), [&](int x, int y, int c) { return c == 3 ? a.alpha(x, y) : uint8_t((x * 53 + y * 17 + c * 97) % 256); });
            for (const Tinting& t : tints)
                EXPECT_EQ(pictureDifference(picture.get(), shape.from, shape.at, t.tint), 0)
                    << shape.what << ", " << a.what << ", " << t.what;
        }
}

TEST_F(PixelBlendTest, FillsBlendAsSdlFillsThem) {
    const SDL_Rect rects[] = {{5, 5, 1, 1}, {0, 0, 80, 40}, {3, 7, 61, 17}, {1, 1, 9, 1}};
    // The alphas include 0, 1 and 254, at or next to the ends of the range, where a rounding slip
    // or a wrong shortcut would show.
    const SDL_Color colours[] = {{0, 0, 0, 150}, {255, 255, 255, 1}, {30, 200, 90, 254}, {200, 40, 60, 0}, {0, 0, 0, 128}};
    for (const SDL_Rect& rect : rects)
        for (const SDL_Color& c : colours) {
            SurfacePtr theirs = copyOf(target.get()), ours = copyOf(target.get());
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs.get());
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(r, &rect);
            SDL_RenderFlush(r);
            SDL_DestroyRenderer(r);
            const uint8_t colour[4] = {c.b, c.g, c.r, c.a};
            pixelblend::blendFill({static_cast<uint8_t*>(ours->pixels) + ptrdiff_t(rect.y) * ours->pitch + rect.x * 4, ours->pitch},
                                  rect.w, rect.h, colour);
            // No tolerance: a channel that is off by one fails.
            EXPECT_EQ(largestDifference(theirs.get(), ours.get()), 0)
                << rect.w << " x " << rect.h << " in " << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a);
        }
}
