#pragma once
// Blending of 32-bit pixels with the vector unit, written once with Highway: the best the
// processor has is chosen at run time (SSE4 or AVX2 on x86-64, NEON on arm64; SIMD128 in
// WebAssembly, chosen at build time). A pixel is four bytes, alpha in the fourth, the colours
// in any order; the picture's alpha is straight. Each call works out exactly what SDL's software
// renderer works out for the same draw, so the two can be mixed in one frame. Needs nothing but
// the standard library here and Highway's headers in PixelBlend.cpp.
#include <cstddef>
#include <cstdint>

namespace engine::pixelblend {

struct Pixels {
    uint8_t* row0 = nullptr;  // the first pixel of the first row
    ptrdiff_t pitch = 0;      // bytes from one row to the next
};

// Multipliers (0 to 255) of the picture's four bytes, in the pixels' own byte order: colour
// modulation in the first three, the fade in the fourth.
struct Tint {
    uint8_t byte[4] = {255, 255, 255, 255};
    bool untinted() const { return (byte[0] & byte[1] & byte[2] & byte[3]) == 255; }
};

// `width` x `height` pixels of `picture` blended over as many of `target`. Untinted, as SDL's
// blitter for a 1:1 blit of straight alpha (on x86 s * a / 256 + d * (255 - a) / 256, each
// rounded down, elsewhere (s * a + d * (256 - a)) / 256; alpha 0 and 255 keep and copy); tinted
// or faded, as its general blitter (premultiplied, every product divided by 255).
void blendPicture(const uint8_t* picture, ptrdiff_t picturePitch, Pixels target, int width, int height, Tint tint);

// A rectangle of one colour (straight alpha, below 255) blended over the target, as SDL fills it.
void blendFill(Pixels target, int width, int height, const uint8_t colour[4]);

// A triangle of a picture drawn onto the target: its corners on the picture in whole pixels, on
// the target in half pixels.
struct Triangle {
    struct Point {
        int x = 0, y = 0;
    };
    Point source[3], target[3];
};
// Pixels from (x0, y0) up to, not including, (x1, y1).
struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The pixels of `target` in the triangle and in `clip`, each blended with the picture's pixel
// that falls on it, tinted (one colour for the whole triangle): the pixels, the picture's pixel
// for each and the blend of SDL's software renderer for a textured triangle. `target` starts at
// the target's first pixel; the corners are at most 8192 pixels from it.
void blendTriangle(const uint8_t* picture, ptrdiff_t picturePitch, Pixels target, Area clip, Triangle triangle,
                   Tint tint);

// The instruction set chosen, for the benchmarks ("AVX2", "NEON", ...).
const char* targetName();

}  // namespace engine::pixelblend
