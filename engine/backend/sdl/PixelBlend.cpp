// The blending of PixelBlend.h, compiled once for every instruction set Highway may pick here.
// Pixels are widened to 16-bit lanes, four lanes a pixel, so one formula serves all four bytes;
// a vector's worth of clear pixels is left alone, one of opaque ones copied when untinted, and
// what a vector cannot hold at the end of a row goes through the same formula pixel by pixel.
#include "PixelBlend.h"

#include <algorithm>
#include <cstring>

// AVX-512 and SVE would add build time for pictures a few hundred pixels wide.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL | HWY_SVE | HWY_SVE2 | HWY_SVE_256 | HWY_SVE2_128)
#endif
// One instruction set chosen when building for WebAssembly: no run-time choice, no library.
#if defined(__EMSCRIPTEN__) && !defined(HWY_COMPILE_ONLY_STATIC)
#define HWY_COMPILE_ONLY_STATIC 1
#endif

#ifndef HWY_COMPILE_ONLY_STATIC
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sdl/PixelBlend.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#endif
#include <hwy/highway.h>

#ifndef BEEFBOWL_PIXELBLEND_ONE_PIXEL
#define BEEFBOWL_PIXELBLEND_ONE_PIXEL
namespace engine::pixelblend::detail {

// x / 255 rounded down, exact for x < 65535.
constexpr uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// SDL's 1:1 blitter rounds one way in its x86 vector code and another in its plain C, which
// serves every other processor.
#if HWY_ARCH_X86
#define BEEFBOWL_PIXELBLEND_SDL_X86 1
#endif

// Pictures are read a few rows ahead: their rows are short and far apart in memory, and one
// fetched only when it is reached keeps the blending waiting.
constexpr int kRowsAhead = 4;
inline void askForRow(const uint8_t* source, uint8_t* target, int width) {
    for (int x = 0; x < width; x += 16) {
        __builtin_prefetch(source + x * 4);
        __builtin_prefetch(target + x * 4, 1);
    }
}

inline void blendUntinted(const uint8_t* s, uint8_t* d) {
    const uint32_t a = s[3];
    if (a == 0) return;
    for (int c = 0; c < 4; ++c) {
#ifdef BEEFBOWL_PIXELBLEND_SDL_X86
        d[c] = a == 255 ? s[c] : uint8_t(((s[c] * a) >> 8) + ((d[c] * (255 - a)) >> 8));
#else
        d[c] = a == 255 ? s[c] : uint8_t((s[c] * a + d[c] * (256 - a)) >> 8);
#endif
    }
}

inline void blendTinted(const uint8_t* s, uint8_t* d, const uint8_t* tint) {
    uint32_t t[4];
    for (int c = 0; c < 4; ++c) t[c] = div255(uint32_t(s[c]) * tint[c]);
    const uint32_t a = t[3];
    if (a == 0) return;
    for (int c = 0; c < 4; ++c) {
        const uint32_t premultiplied = c == 3 ? a : div255(t[c] * a);
        d[c] = uint8_t(premultiplied + div255((255 - a) * d[c]));
    }
}

inline void blendColour(uint8_t* d, const uint8_t* premultiplied, uint32_t inverse) {
    for (int c = 0; c < 4; ++c) d[c] = uint8_t(div255(inverse * d[c]) + premultiplied[c]);
}

}  // namespace engine::pixelblend::detail
#endif

HWY_BEFORE_NAMESPACE();
namespace engine::pixelblend {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Where vectors hold less than a pixel (Highway's scalar fallback) every pixel goes one by one.
#if HWY_TARGET != HWY_SCALAR
#define BEEFBOWL_PIXELBLEND_VECTORS 1
using D16 = hn::ScalableTag<uint16_t>;
using D8 = hn::Rebind<uint8_t, D16>;  // as many bytes as D16 has lanes
using DI16 = hn::Rebind<int16_t, D16>;

// Lanes of `v` divided by 255, rounded down (each below 65535).
template <class V>
HWY_INLINE V Div255(V v) {
    const D16 d;
    return hn::ShiftRight<8>(hn::Add(hn::Add(v, hn::Set(d, 1)), hn::ShiftRight<8>(v)));
}

// Each pixel's alpha lane copied into its four lanes.
template <class V>
HWY_INLINE V AlphaOfEach(V v) {
    const D16 d;
    const hn::Repartition<uint8_t, D16> bytes;
    alignas(16) static constexpr uint8_t kAlpha[16] = {6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15};
    return hn::BitCast(d, hn::TableLookupBytes(hn::BitCast(bytes, v), hn::LoadDup128(bytes, kAlpha)));
}

HWY_INLINE hn::Vec<D16> Load(const uint8_t* p) { return hn::PromoteTo(D16(), hn::LoadU(D8(), p)); }
HWY_INLINE void Store(hn::Vec<D16> v, uint8_t* p) { hn::StoreU(hn::DemoteTo(D8(), hn::BitCast(DI16(), v)), D8(), p); }

HWY_INLINE size_t PixelsPerVector() { return hn::Lanes(D16()) / 4; }

// The two blends of widened pixels (four lanes each).
struct Untinted {
    hn::Vec<D16> operator()(hn::Vec<D16> src, hn::Vec<D16> dst) const {
        const D16 d;
        const auto v255 = hn::Set(d, 255);
        const auto a = AlphaOfEach(src);
#ifdef BEEFBOWL_PIXELBLEND_SDL_X86
        const auto blended = hn::Add(hn::ShiftRight<8>(hn::Mul(src, a)), hn::ShiftRight<8>(hn::Mul(dst, hn::Sub(v255, a))));
        return hn::IfThenElse(hn::Eq(a, v255), src, hn::IfThenElse(hn::Eq(a, hn::Zero(d)), dst, blended));
#else
        const auto blended = hn::ShiftRight<8>(hn::Add(hn::Mul(src, a), hn::Mul(dst, hn::Sub(hn::Set(d, 256), a))));
        return hn::IfThenElse(hn::Eq(a, v255), src, blended);
#endif
    }
};

struct Tinted {
    hn::Vec<D16> tint, opaqueLane;
    hn::Vec<D16> operator()(hn::Vec<D16> src, hn::Vec<D16> dst) const {
        const auto tinted = Div255(hn::Mul(src, tint));
        const auto a = AlphaOfEach(tinted);
        const auto premultiplied = Div255(hn::Mul(tinted, hn::Or(a, opaqueLane)));
        return hn::Add(premultiplied, Div255(hn::Mul(hn::Sub(hn::Set(D16(), 255), a), dst)));
    }
};

// One row: a whole vector of bytes at a time (runs of clear pixels left alone, opaque ones
// copied when untinted), then half a vector, then pixel by pixel.
template <class Blend, class OnePixel>
HWY_INLINE void BlendRow(const uint8_t* s, uint8_t* t, size_t width, bool untinted, const Blend& blend,
                         const OnePixel& onePixel) {
    const hn::ScalableTag<uint8_t> d8;
    const hn::Half<decltype(d8)> half;
    const hn::Repartition<uint32_t, decltype(d8)> d32;
    const DI16 di16;
    const D16 d16;
    const size_t wide = hn::Lanes(d8) / 4, narrow = hn::Lanes(d16) / 4;
    size_t x = 0;
    for (; x + wide <= width; x += wide) {
        const auto src = hn::LoadU(d8, s + 4 * x);
        const auto alpha = hn::ShiftRight<24>(hn::BitCast(d32, src));
        if (hn::AllTrue(d32, hn::Eq(alpha, hn::Zero(d32)))) continue;
        if (untinted && hn::AllTrue(d32, hn::Eq(alpha, hn::Set(d32, 255)))) {
            hn::StoreU(src, d8, t + 4 * x);
            continue;
        }
        const auto dst = hn::LoadU(d8, t + 4 * x);
        const auto lo = blend(hn::PromoteTo(d16, hn::LowerHalf(half, src)), hn::PromoteTo(d16, hn::LowerHalf(half, dst)));
        const auto hi = blend(hn::PromoteTo(d16, hn::UpperHalf(half, src)), hn::PromoteTo(d16, hn::UpperHalf(half, dst)));
        hn::StoreU(hn::Combine(d8, hn::DemoteTo(half, hn::BitCast(di16, hi)), hn::DemoteTo(half, hn::BitCast(di16, lo))), d8,
                   t + 4 * x);
    }
    for (; x + narrow <= width; x += narrow) Store(blend(Load(s + 4 * x), Load(t + 4 * x)), t + 4 * x);
    for (; x < width; ++x) onePixel(s + 4 * x, t + 4 * x);
}
#endif

#ifdef BEEFBOWL_PIXELBLEND_VECTORS
HWY_INLINE Tinted TintedBy(const Tint& tint) {
    const D16 d;
    alignas(16) static constexpr uint16_t kOpaqueLane[8] = {0, 0, 0, 255, 0, 0, 0, 255};
    alignas(16) uint16_t tintLanes[8];
    for (int i = 0; i < 8; ++i) tintLanes[i] = tint.byte[i % 4];
    return Tinted{hn::LoadDup128(d, tintLanes), hn::LoadDup128(d, kOpaqueLane)};
}
#endif

// One row by the general blitter's formula, tinted or not.
void BlendTintedRow(const uint8_t* source, uint8_t* target, int width, Tint tint) {
#ifdef BEEFBOWL_PIXELBLEND_VECTORS
    const auto tintedPixel = [&](const uint8_t* sp, uint8_t* tp) { detail::blendTinted(sp, tp, tint.byte); };
    BlendRow(source, target, size_t(width), false, TintedBy(tint), tintedPixel);
#else
    for (int x = 0; x < width; ++x) detail::blendTinted(source + 4 * x, target + 4 * x, tint.byte);
#endif
}

void BlendPictureRows(const uint8_t* picture, ptrdiff_t picturePitch, Pixels target, int width, int height,
                      Tint tint) {
    const bool untinted = tint.untinted();
#ifdef BEEFBOWL_PIXELBLEND_VECTORS
    const Tinted tinted = TintedBy(tint);
    const auto tintedPixel = [&](const uint8_t* sp, uint8_t* tp) { detail::blendTinted(sp, tp, tint.byte); };
#endif
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = picture + y * picturePitch;
        uint8_t* t = target.row0 + y * target.pitch;
        if (y + detail::kRowsAhead < height)
            detail::askForRow(s + detail::kRowsAhead * picturePitch, t + detail::kRowsAhead * target.pitch, width);
#ifdef BEEFBOWL_PIXELBLEND_VECTORS
        if (untinted) BlendRow(s, t, size_t(width), true, Untinted{}, detail::blendUntinted);
        else BlendRow(s, t, size_t(width), false, tinted, tintedPixel);
#else
        for (int x = 0; x < width; ++x) {
            if (untinted) detail::blendUntinted(s + 4 * x, t + 4 * x);
            else detail::blendTinted(s + 4 * x, t + 4 * x, tint.byte);
        }
#endif
    }
}

void BlendFillRows(Pixels target, int width, int height, const uint8_t* colour) {
    const uint32_t alpha = colour[3], inverse = 255 - alpha;
    uint8_t premultiplied[4];
    for (int c = 0; c < 3; ++c) premultiplied[c] = uint8_t(detail::div255(uint32_t(colour[c]) * alpha));
    premultiplied[3] = uint8_t(alpha);
#ifdef BEEFBOWL_PIXELBLEND_VECTORS
    const D16 d;
    alignas(16) uint16_t lanes[8];
    for (int i = 0; i < 8; ++i) lanes[i] = premultiplied[i % 4];
    const auto add = hn::LoadDup128(d, lanes);
    const auto keep = hn::Set(d, uint16_t(inverse));
#endif
    for (int y = 0; y < height; ++y) {
        uint8_t* t = target.row0 + y * target.pitch;
        size_t x = 0;
#ifdef BEEFBOWL_PIXELBLEND_VECTORS
        for (const size_t step = PixelsPerVector(); x + step <= size_t(width); x += step)
            Store(hn::Add(Div255(hn::Mul(Load(t + 4 * x), keep)), add), t + 4 * x);
#endif
        for (; x < size_t(width); ++x) detail::blendColour(t + 4 * x, premultiplied, inverse);
    }
}

const char* TargetName() { return hwy::TargetName(HWY_TARGET); }
#undef BEEFBOWL_PIXELBLEND_VECTORS

}  // namespace HWY_NAMESPACE
}  // namespace engine::pixelblend
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine::pixelblend {

#ifdef HWY_COMPILE_ONLY_STATIC
#define BEEFBOWL_PIXELBLEND_CALL(name) HWY_STATIC_DISPATCH(name)
#else
HWY_EXPORT(BlendPictureRows);
HWY_EXPORT(BlendFillRows);
HWY_EXPORT(BlendTintedRow);
HWY_EXPORT(TargetName);
#define BEEFBOWL_PIXELBLEND_CALL(name) HWY_DYNAMIC_DISPATCH(name)
#endif

void blendPicture(const uint8_t* picture, ptrdiff_t picturePitch, Pixels target, int width, int height, Tint tint) {
    if (width <= 0 || height <= 0) return;
    BEEFBOWL_PIXELBLEND_CALL(BlendPictureRows)(picture, picturePitch, target, width, height, tint);
}

void blendFill(Pixels target, int width, int height, const uint8_t colour[4]) {
    if (width <= 0 || height <= 0) return;
    BEEFBOWL_PIXELBLEND_CALL(BlendFillRows)(target, width, height, colour);
}

const char* targetName() { return BEEFBOWL_PIXELBLEND_CALL(TargetName)(); }

namespace {
using Point = Triangle::Point;
int64_t cross(Point a, Point b, int64_t x, int64_t y) {
    return int64_t(b.x - a.x) * (y - a.y) - int64_t(b.y - a.y) * (x - a.x);
}
int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// n / area as C divides (towards zero), kept as a quotient rounded down and a remainder so that
// stepping n along a row costs no division.
// (A triangle's doubled area in half pixels, and so every remainder, stays below 2^31: its
// corners are within 8192 pixels of the target's.)
struct Interpolation {
    int32_t quotient = 0, remainder = 0;
    static Interpolation of(int64_t n, int64_t area) {
        const int64_t q = floorDiv(n, area);
        return {int32_t(q), int32_t(n - q * area)};
    }
    int32_t truncated() const { return quotient + int32_t(quotient < 0 && remainder != 0); }
    // Without a branch: along a turned triangle's row the carry follows no pattern,
    // so a jump on it would often be mispredicted.
    void advance(const Interpolation& by, int32_t area) {
        remainder += by.remainder;
        const int32_t carry = int32_t(remainder >= area);
        quotient += by.quotient + carry;
        remainder -= area & -carry;
    }
};
// Lines of a triangle's picture asked for before it is drawn, at most (64 KB, a quarter of the
// second-level cache of a small core).
constexpr int kMostLinesAhead = 1024;

// An edge's own pixels belong to the triangle on its top or left side only, so that triangles
// sharing an edge draw each pixel once.
bool topOrLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}
}  // namespace

// Pixel centres tested against the three edges in half pixels; the picture's pixel interpolated
// from the corners by the same weights, its largest row and column pulled in by one so that the
// far corners stay on the picture.
void blendTriangle(const uint8_t* picture, ptrdiff_t picturePitch, Pixels target, Area clip, Triangle triangle,
                   Tint tint) {
    Point* s = triangle.source;
    const Point* d = triangle.target;
    int64_t area = cross(d[0], d[1], d[2].x, d[2].y);
    const bool clockwise = area > 0;
    area = area < 0 ? -area : area;
    if (area == 0) return;
    const int sx0 = std::min({s[0].x, s[1].x, s[2].x}), sx1 = std::max({s[0].x, s[1].x, s[2].x});
    const int sy0 = std::min({s[0].y, s[1].y, s[2].y}), sy1 = std::max({s[0].y, s[1].y, s[2].y});
    for (int i = 0; i < 3; ++i) {
        if (sx1 > sx0 && s[i].x == sx1) --s[i].x;
        if (sy1 > sy0 && s[i].y == sy1) --s[i].y;
    }
    const int dx0 = std::min({d[0].x, d[1].x, d[2].x}), dx1 = std::max({d[0].x, d[1].x, d[2].x});
    const int dy0 = std::min({d[0].y, d[1].y, d[2].y}), dy1 = std::max({d[0].y, d[1].y, d[2].y});
    const int x0 = std::max(dx0 >> 1, clip.x0), x1 = std::min((dx0 >> 1) + ((dx1 - dx0) >> 1), clip.x1);
    const int y0 = std::max(dy0 >> 1, clip.y0), y1 = std::min((dy0 >> 1) + ((dy1 - dy0) >> 1), clip.y1);
    if (x1 <= x0 || y1 <= y0) return;
    // A turned picture is read across its rows, nearly every pixel from a line of its own:
    // fetched one by one as they are reached, the reads kept the drawing waiting. A small
    // picture's lines are all asked for at once (the triangle's twin finds them in the cache).
    const int lastRow = std::max(sy0, sy1 - 1), lastColumn = std::max(sx0, sx1 - 1);  // as pulled in
    if ((lastRow - sy0 + 1) * ((lastColumn - sx0) / 16 + 2) <= kMostLinesAhead)
        for (int y = sy0; y <= lastRow; ++y) {
            const uint8_t* line = picture + ptrdiff_t(y) * picturePitch;
            for (int x = sx0; x <= lastColumn; x += 16) __builtin_prefetch(line + x * 4);
            __builtin_prefetch(line + lastColumn * 4);
        }
    const int64_t sign = clockwise ? 1 : -1;
    // Steps of the edge functions a pixel right and a row down.
    const int64_t right[3] = {sign * 2 * (d[1].y - d[2].y), sign * 2 * (d[2].y - d[0].y), sign * 2 * (d[0].y - d[1].y)};
    const int64_t down[3] = {sign * 2 * (d[2].x - d[1].x), sign * 2 * (d[0].x - d[2].x), sign * 2 * (d[1].x - d[0].x)};
    const int64_t cx = int64_t(x0) * 2 + 1, cy = int64_t(y0) * 2 + 1;
    int64_t row[3] = {sign * cross(d[1], d[2], cx, cy), sign * cross(d[2], d[0], cx, cy), sign * cross(d[0], d[1], cx, cy)};
    const int64_t bias[3] = {topOrLeft(d[1], d[2], clockwise) ? 0 : -1, topOrLeft(d[2], d[0], clockwise) ? 0 : -1,
                             topOrLeft(d[0], d[1], clockwise) ? 0 : -1};
    const int64_t u0 = s[0].x - s[2].x, u1 = s[1].x - s[2].x, v0 = s[0].y - s[2].y, v1 = s[1].y - s[2].y;
    const int64_t u2 = s[2].x * area, v2 = s[2].y * area;
    const int64_t uStep = right[0] * u0 + right[1] * u1, vStep = right[0] * v0 + right[1] * v1;
    const Interpolation uAlong = Interpolation::of(uStep, area), vAlong = Interpolation::of(vStep, area);
    const int32_t area32 = int32_t(area);
    // Rows a band at a time: their spans worked out and the target's lines asked for first, so
    // that the memory fetches them together rather than one row after another.
    constexpr int kBand = 32, kGathered = 64;
    int64_t firsts[kBand], lasts[kBand];
    uint32_t gathered[kGathered];
    for (int band = y0; band < y1; band += kBand) {
        const int rows = std::min(kBand, y1 - band);
        for (int r = 0; r < rows; ++r) {
            const int64_t w[3] = {row[0] + down[0] * r, row[1] + down[1] * r, row[2] + down[2] * r};
            int64_t first = 0, last = x1 - x0 - 1;
            for (int i = 0; i < 3; ++i) {
                const int64_t need = -bias[i] - w[i];  // right[i] * k must reach it
                if (right[i] > 0) first = std::max(first, -floorDiv(-need, right[i]));
                else if (right[i] < 0) last = std::min(last, floorDiv(-need, -right[i]));
                else if (need > 0) last = -1;
            }
            firsts[r] = first, lasts[r] = last;
            const uint8_t* line = target.row0 + ptrdiff_t(band + r) * target.pitch + ptrdiff_t(x0) * 4;
            for (int64_t k = first; k <= last; k += 16) __builtin_prefetch(line + k * 4, 1);
            if (first <= last) __builtin_prefetch(line + last * 4, 1);
        }
        for (int r = 0; r < rows; ++r) {
            const int64_t first = firsts[r], last = lasts[r];
            if (first > last) continue;
            const int64_t w0 = row[0] + down[0] * r + right[0] * first, w1 = row[1] + down[1] * r + right[1] * first;
            Interpolation u = Interpolation::of(w0 * u0 + w1 * u1 + u2, area);
            Interpolation v = Interpolation::of(w0 * v0 + w1 * v1 + v2, area);
            // The picture's pixels for the row gathered, then blended in one go.
            uint8_t* pixel = target.row0 + ptrdiff_t(band + r) * target.pitch + ptrdiff_t(x0 + first) * 4;
            for (int64_t k = first; k <= last;) {
                const int n = int(std::min<int64_t>(kGathered, last - k + 1));
                for (int i = 0; i < n; ++i) {
                    std::memcpy(gathered + i, picture + ptrdiff_t(v.truncated()) * picturePitch + u.truncated() * 4, 4);
                    u.advance(uAlong, area32);
                    v.advance(vAlong, area32);
                }
                BEEFBOWL_PIXELBLEND_CALL(BlendTintedRow)(reinterpret_cast<const uint8_t*>(gathered), pixel, n, tint);
                k += n, pixel += 4 * n;
            }
        }
        for (int i = 0; i < 3; ++i) row[i] += down[i] * rows;
    }
}

}  // namespace engine::pixelblend
#endif
