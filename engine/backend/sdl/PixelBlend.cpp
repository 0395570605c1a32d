// The blending of PixelBlend.h, compiled once for every instruction set Highway may pick here.
// Pixels are widened to 16-bit lanes, four lanes a pixel, so one formula serves all four bytes;
// what a vector cannot hold at the end of a row goes through the same formula one pixel at a
// time.
#include "PixelBlend.h"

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

inline void blendUntinted(const uint8_t* s, uint8_t* d) {
    const uint32_t a = s[3];
    if (a == 0) return;
    for (int c = 0; c < 4; ++c) d[c] = a == 255 ? s[c] : uint8_t(((s[c] * a) >> 8) + ((d[c] * (255 - a)) >> 8));
}

inline void blendTinted(const uint8_t* s, uint8_t* d, const uint8_t* tint) {
    uint32_t t[4];
    for (int c = 0; c < 4; ++c) t[c] = div255(uint32_t(s[c]) * tint[c]);
    const uint32_t a = t[3];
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
#else
HWY_INLINE size_t PixelsPerVector() { return 0; }
#endif

void BlendPictureRows(const uint8_t* picture, ptrdiff_t picturePitch, Pixels target, int width, int height,
                      Tint tint) {
    [[maybe_unused]] const size_t step = PixelsPerVector();
    const bool untinted = tint.untinted();
#ifdef BEEFBOWL_PIXELBLEND_VECTORS
    const D16 d;
    const auto v255 = hn::Set(d, 255);
    alignas(16) static constexpr uint16_t kOpaqueLane[8] = {0, 0, 0, 255, 0, 0, 0, 255};
    alignas(16) uint16_t tintLanes[8];
    for (int i = 0; i < 8; ++i) tintLanes[i] = tint.byte[i % 4];
    const auto vTint = hn::LoadDup128(d, tintLanes);
    const auto opaqueLane = hn::LoadDup128(d, kOpaqueLane);
#endif
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = picture + y * picturePitch;
        uint8_t* t = target.row0 + y * target.pitch;
        size_t x = 0;
#ifdef BEEFBOWL_PIXELBLEND_VECTORS
        if (step) {
            for (; x + step <= size_t(width); x += step) {
                const auto src = Load(s + 4 * x), dst = Load(t + 4 * x);
                if (untinted) {
                    const auto a = AlphaOfEach(src);
                    const auto blended =
                        hn::Add(hn::ShiftRight<8>(hn::Mul(src, a)), hn::ShiftRight<8>(hn::Mul(dst, hn::Sub(v255, a))));
                    const auto kept = hn::IfThenElse(hn::Eq(a, hn::Zero(d)), dst, blended);
                    Store(hn::IfThenElse(hn::Eq(a, v255), src, kept), t + 4 * x);
                } else {
                    const auto tinted = Div255(hn::Mul(src, vTint));
                    const auto a = AlphaOfEach(tinted);
                    const auto premultiplied = Div255(hn::Mul(tinted, hn::Or(a, opaqueLane)));
                    Store(hn::Add(premultiplied, Div255(hn::Mul(hn::Sub(v255, a), dst))), t + 4 * x);
                }
            }
        }
#endif
        for (; x < size_t(width); ++x) {
            if (untinted) detail::blendUntinted(s + 4 * x, t + 4 * x);
            else detail::blendTinted(s + 4 * x, t + 4 * x, tint.byte);
        }
    }
}

void BlendFillRows(Pixels target, int width, int height, const uint8_t* colour) {
    [[maybe_unused]] const size_t step = PixelsPerVector();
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
        if (step)
            for (; x + step <= size_t(width); x += step)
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

}  // namespace engine::pixelblend
#endif
