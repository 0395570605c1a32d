// One offscreen frame of 150 sprites and 20 labels through our renderer, against the
// same quads sent by a bare loop of SDL_RenderGeometry calls. Prints both times and
// their ratio; the goal is our renderer within 1.1 times the bare loop.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "sdl/SdlBackend.h"
#include "sdl/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace {

// kSide is the picture's side in pixels, and also the side of the bare loop's sprite quads.
constexpr int kSprites = 150, kLabels = 20, kSide = 128;

// What both benchmarks share. sprites and labels are plain pointers that stay valid because the
// scene holds the nodes.
struct Bench {
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::RefPtr<engine::Scene> scene;
    std::vector<engine::Sprite*> sprites;
    std::vector<engine::Label*> labels;
    // The bare loop's own copies of the pictures, on the same SDL renderer.
    std::vector<SDL_Texture*> bareTextures;
    // Runs parallel to bareTextures: quad i is drawn with texture i, so the two must be filled
    // together.
    std::vector<std::vector<SDL_Vertex>> bareQuads;
};

// Builds the scene on the first call and returns the same one afterwards; a set renderer marks it
// as built. Both benchmarks call it before their timed loop, so the setup is not measured.
Bench& bench() {
    static Bench b;
    if (b.renderer) return b;
    auto* d = engine::Director::getInstance();
    engine::installSdlBackend(*d);
    d->setDisplayView(new engine::View(engine::Size(640, 1136)));
    d->getFileUtils().setSearchPaths({BEEFBOWL_GENERATED_RESOURCES});
    std::string error;
    b.renderer = engine::SdlRenderer::createOffscreen(640, 1136, error);
    if (!b.renderer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    // What our renderer adds to the same SDL calls: its fast paths would make fewer of them.
    b.renderer->setFastPaths(false);
    // A soft-edged 128 px picture: blended like the game's.
    std::vector<uint8_t> px(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The picture is stored row by row with four bytes to a pixel, so pixel (x, y) starts
            // at (y * 128 + x) * 4.
            uint8_t* p = &px[(y * kSide + x) * 4];
            p[0] = uint8_t(x * 2), p[1] = uint8_t(y * 2), p[2] = 128;
            // Alpha grows with the distance to the nearest edge: 40 on the border, 8 more for each
            // pixel inwards, capped at 255 from 27 pixels in (40 + 27 * 8 = 256).
            p[3] = uint8_t(std::min(255, 40 + std::min({x, y, kSide - 1 - x, kSide - 1 - y}) * 8));
        }
    auto picture = engine::Texture::createWithRgba(kSide, kSide, px.data());
    // Has to come before the sprites, which ask for the picture by this name; there is no such
    // file to load.
    d->getTextureCache().addTexture("bench.png", picture.get());
    b.scene = engine::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        auto s = engine::Sprite::create("bench.png");
        // The strides 37 and 53 scatter the sprites without random numbers, so each run draws the
        // same overlaps. x stays in 64..575 and y in 64..1071, which keeps a centred 128-pixel
        // square inside 640 x 1136.
        s->setPosition(float(64 + (i * 37) % 512), float(64 + (i * 53) % 1008));
        b.scene->addChild(s.get());
        b.sprites.push_back(s.get());
    }
    for (int i = 0; i < kLabels; ++i) {
        // The number makes each label's text different, so the labels cannot all show one picture.
        auto l = engine::Label::createWithTTF("店铺上限 " + std::to_string(i) + "/20人", "fonts/font_1_kokugl_1.15_rls.ttf",
                                              24);
        if (!l) {
            std::fprintf(stderr, "the font is missing: build the game_font target\n");
            std::exit(1);
        }
        l->enableOutline({128, 128, 128, 255}, 1);
        l->setPosition(320, float(50 + i * 52));
        b.scene->addChild(l.get());
        b.labels.push_back(l.get());
    }
    d->runWithScene(b.scene.get());

    // The bare loop draws the very same quads: read them from the frame our renderer drew.
    SDL_Renderer* r = b.renderer->getSdlRenderer();
    // In the layout our renderer uploads to, so both loops blit alike.
    auto upload = [&](engine::Texture* t) {
        const engine::Image& image = t->getImage();
        // This surface only borrows the image's pixels, so the image must outlive it. The
        // const_cast is there because SDL takes a non-const pointer; the conversion below only
        // reads from it and makes a copy.
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                               image.height, 32, image.pitch(), SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rgba);
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r, argb);
        SDL_FreeSurface(argb);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return tex;
    };
    // Works out a node's four corners on the screen, in the order top left, top right, bottom
    // right, bottom left. The index list in BareGeometryLoop relies on that order.
    auto quad = [](engine::Node* n, float w, float h) {
        engine::AffineTransform m = n->getNodeToWorldTransform();
        std::vector<SDL_Vertex> v(4);
        // Node coordinates grow upwards and texture coordinates downwards, so the corner at height
        // h gets v = 0.
        const engine::Vec2 corners[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            engine::Vec2 p = m.apply(corners[i]);
            // SDL counts y from the top: a world y of 1136 becomes 0, and 0 becomes 1136. White
            // vertices leave the texture's colours unchanged.
            v[size_t(i)] = SDL_Vertex{SDL_FPoint{p.x, 1136 - p.y}, SDL_Color{255, 255, 255, 255}, uv[i]};
        }
        return v;
    };
    // The sprites share one texture here as they share one picture in the scene; each label gets
    // its own upload.
    SDL_Texture* shared = upload(picture.get());
    // Sprites first, then labels, as they were added to the scene: blended quads give another
    // picture in another order.
    for (auto* s : b.sprites) {
        b.bareTextures.push_back(shared);
        b.bareQuads.push_back(quad(s, kSide, kSide));
    }
    for (auto* l : b.labels) {
        engine::Texture* t = l->getTexture();
        b.bareTextures.push_back(upload(t));
        b.bareQuads.push_back(quad(l, float(t->getPixelsWide()), float(t->getPixelsHigh())));
    }
    return b;
}

// Draws without running the main loop, so no action or timer moves a node and the scene stays
// where the bare quads were read.
void OurRenderer(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        b.renderer->beginFrame();
        engine::Director::getInstance()->drawScene(*b.renderer);
        b.renderer->endFrame();
        // SDL may queue draw commands; flushing inside the loop counts their cost in this frame.
        // The bare loop does the same.
        SDL_RenderFlush(b.renderer->getSdlRenderer());
    }
}

void BareGeometryLoop(benchmark::State& state) {
    Bench& b = bench();
    SDL_Renderer* r = b.renderer->getSdlRenderer();
    // Two triangles, 0-1-2 and 0-2-3, which share the diagonal from top left to bottom right.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        // Both benchmarks use one SDL renderer, so a clip rectangle left over from the other would
        // cut off quads here.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < b.bareQuads.size(); ++i)
            SDL_RenderGeometry(r, b.bareTextures[i], b.bareQuads[i].data(), 4, indices, 6);
        SDL_RenderFlush(r);
    }
}

BENCHMARK(OurRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BareGeometryLoop)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per frame so main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // The bare function name, without suffixes for arguments or repetitions, which is the
            // key main looks up.
            const std::string& name = run.run_name.function_name;
            // With repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // The time is in the benchmark's own unit, milliseconds for both. Runs of 5, 7 and
                // 6 ms leave 6 here once the median arrives, and fromMedian then stops a single
                // run from replacing it.
                msPerFrame[name] = run.GetAdjustedRealTime();
                fromMedian[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !fromMedian[name]) {
                msPerFrame[name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> msPerFrame;
    std::map<std::string, bool> fromMedian;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.msPerFrame.find("OurRenderer"), bare = reporter.msPerFrame.find("BareGeometryLoop");
    // A benchmark filter can leave either one out; then there is no ratio to print. The last test
    // also keeps the division away from zero.
    if (ours != reporter.msPerFrame.end() && bare != reporter.msPerFrame.end() && bare->second > 0) {
        std::printf("frame of %d sprites and %d labels: our renderer %.2f ms, bare SDL_RenderGeometry loop %.2f ms, "
                    "ratio %.3f (goal <= 1.1)\n",
                    kSprites, kLabels, ours->second, bare->second, ours->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
