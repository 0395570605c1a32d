/*
 * Gives tests a throwaway folder and an engine that draws into memory, so a test can write its own
 * pictures, build a scene and check the resulting pixels. RenderFixture prepares the folder and
 * the log capture before the test body, and picture() writes files there under names relative to
 * it. render() then draws the running scene into a Frame, which owns its pixels, and near()
 * compares one of them with an expected colour. The renderer is made at the first render() and
 * reused by later calls in the same test.
 */
#pragma once
// Shared by the picture, text and UI tests: a fresh engine with a temporary resource
// folder, pictures made on the spot, captured log lines, and offscreen frames read back
// pixel by pixel in design coordinates (y up).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "EngineFixture.h"
#include "sdl/SdlRenderer.h"

namespace rendertest {

inline const std::string kFont = "fonts/font_1_kokugl_1.15_rls.ttf";

// Writes a PNG whose pixel (x, y) (y down) is colour(x, y).
inline bool writePng(const std::string& path, int w, int h, const std::function<engine::Color4B(int, int)>& colour) {
    // RGBA32 means the bytes lie in memory as r, g, b, a on any machine, which the byte writes
    // below rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        // Rows are found through pitch, as SDL may pad a row beyond w * 4 bytes.
        auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = colour(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline engine::Color4B solid(engine::Color3B c) { return engine::Color4B(c, 255); }

// A drawn frame, read back.
class Frame {
public:
    // Takes ownership of the surface; a null one is accepted and shows up as valid() == false.
    explicit Frame(SDL_Surface* s) : surface_(s, SDL_FreeSurface) {}
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Design point (x, y), y up.
    engine::Color4B at(int x, int y) const {
        // Surface rows run downwards, so the row is flipped: in a frame 1136 high, y = 0 reads row
        // 1135. The point must lie inside the frame.
        int row = surface_->h - 1 - y;
        auto* p = static_cast<const uint8_t*>(surface_->pixels) + size_t(row) * surface_->pitch + size_t(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    SDL_Surface* surface() const { return surface_.get(); }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
};

// Judges by the worst of the three colour channels and ignores alpha.
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color3B expected, int tolerance = 8) {
    int d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

}  // namespace rendertest

class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "render-XXXXXX").string();
        // mkdtemp replaces the X's in pattern itself, so dir can be built only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        director->getFileUtils().setSearchPaths({dir, BEEFBOWL_GENERATED_RESOURCES});
        director->getFileUtils().setWritablePath(dir + "data/");
        director->setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The base teardown comes first, while the folder still exists; a failed delete is ignored
        // through ec.
        EngineFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A picture in the resource folder.
    std::string picture(const std::string& name, int w, int h, const std::function<engine::Color4B(int, int)>& colour) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(rendertest::writePng(dir + name, w, h, colour)) << name;
        return name;
    }
    std::string plainPicture(const std::string& name, int w, int h, engine::Color3B c) {
        return picture(name, w, h, [c](int, int) { return rendertest::solid(c); });
    }

    // Draws the running scene offscreen and reads it back.
    rendertest::Frame render(engine::Color4B clear = {0, 0, 0, 255}) {
        if (!renderer) {
            std::string error;
            renderer = engine::SdlRenderer::createOffscreen(640, 1136, error);
            EXPECT_TRUE(renderer) << error;
        }
        renderer->beginFrame(clear);
        director->drawScene(*renderer);
        std::string error;
        rendertest::Frame f(renderer->readDesignArea(error));
        EXPECT_TRUE(f.valid()) << error;
        return f;
    }

    // Searches the lines gathered since SetUp, so an earlier message can also satisfy a later
    // check.
    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dir;
    std::vector<std::string> logs;
    std::unique_ptr<engine::SdlRenderer> renderer;
};
