// Our own textured triangles alone, as the fever's falling pieces are drawn: a hundred small
// pictures of one large sheet, each turned by its own angle (two triangles a picture), blended
// onto a whole shop-sized target. The pixels stay the same from run to run, so what is timed
// is the walk over each triangle and the reading of its picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sdl/PixelBlend.h"

namespace {

using namespace engine::pixelblend;

constexpr int kSheet = 1024, kPiece = 48, kPieces = 100, kWidth = 640, kHeight = 1136;

void BM_TurnedPieces(benchmark::State& state) {
    std::vector<uint8_t> sheet(size_t(kSheet) * kSheet * 4), target(size_t(kWidth) * kHeight * 4, 0x40);
    for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = uint8_t(i * 2654435761u >> 13);
    std::vector<Triangle> triangles;
    for (int p = 0; p < kPieces; ++p) {
        const int sx = (p * 97) % (kSheet - kPiece), sy = (p * 211) % (kSheet - kPiece);
        const double angle = 0.05 + p * 0.37, c = std::cos(angle) * kPiece, s = std::sin(angle) * kPiece;
        const double cx = 40 + (p * 53) % (kWidth - 80), cy = 40 + (p * 131) % (kHeight - 80);
        // Corners in half pixels, the picture's in whole ones.
        auto at = [&](double u, double v) {
            return Triangle::Point{int(2 * (cx + u * c - v * s)), int(2 * (cy + u * s + v * c))};
        };
        const Triangle::Point t00 = at(-0.5, -0.5), t10 = at(0.5, -0.5), t11 = at(0.5, 0.5), t01 = at(-0.5, 0.5);
        const Triangle::Point s00{sx, sy}, s10{sx + kPiece, sy}, s11{sx + kPiece, sy + kPiece}, s01{sx, sy + kPiece};
        triangles.push_back(Triangle{{s00, s10, s11}, {t00, t10, t11}});
        triangles.push_back(Triangle{{s00, s11, s01}, {t00, t11, t01}});
    }
    const Pixels into{target.data(), kWidth * 4};
    const Area clip{0, 0, kWidth, kHeight};
    const Tint tint{{230, 200, 255, 255}};
    for (auto _ : state) {
        for (const Triangle& t : triangles) blendTriangle(sheet.data(), kSheet * 4, into, clip, t, tint);
        benchmark::ClobberMemory();
    }
    state.counters["pixels_per_second"] =
        benchmark::Counter(double(kPieces) * kPiece * kPiece, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TurnedPieces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
