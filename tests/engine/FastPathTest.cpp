// The renderer's fast paths draw the pixels the plain path draws: pictures with
// transparent margins, fully opaque ones, pictures at a steady scale, tinted, faded, added,
// mirrored, reaching past the target and clipped by a scroll view.
#include <cstring>
#include <functional>
#include <optional>

#include "FastPathCheck.h"
#include "RenderTestKit.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

class FastPathTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A backdrop of every shade, so that any difference in blending shows.
        picture("back.png", 640, 1136, [](int x, int y) {
            return Color4B(uint8_t(x * 255 / 639), uint8_t(y * 255 / 1135), uint8_t((x + y) % 256), 255);
        });
        // A customer-like picture: soft edges inside a wide transparent margin.
        picture("soft.png", 180, 260, [](int x, int y) {
            if (x < 30 || x >= 150 || y < 20 || y >= 240) return Color4B(0, 0, 0, 0);
            int edge = std::min({x - 30, 149 - x, y - 20, 239 - y});
            return Color4B(uint8_t(x), uint8_t(255 - y), 90, uint8_t(std::min(255, 30 + edge * 12)));
        });
        plainPicture("opaque.png", 200, 120, {200, 40, 60});
        picture("clear.png", 64, 64, [](int, int) { return Color4B(255, 255, 255, 0); });
        scene = Scene::create();
        auto back = Sprite::create("back.png");
        back->setAnchorPoint({0, 0});
        scene->addChild(back.get());
        director->runWithScene(scene.get());
        frame();
    }
    // The sprite added to the scene for a frame, with `clipped` in a scroll view whose edge cuts
    // through it (at kInView: the view shows the top of its content, as tall as the screen);
    // what to remove afterwards.
    static constexpr float kInView = 1136 - 150 + 60;
    RefPtr<Node> show(const RefPtr<Sprite>& sprite, bool clipped) {
        RefPtr<Node> holder = sprite;
        if (clipped) {
            auto view = ScrollView::create({150, 150});
            view->setPosition(40, 40);
            view->addChild(sprite.get());
            holder = view;
        }
        scene->addChild(holder.get());
        frame();
        return holder;
    }
    // The scene drawn as one frame.
    void draw(SdlRenderer& r) {
        r.beginFrame();
        director->drawScene(r);
        r.endFrame();
    }
    // Rows of the two renderers' frames that differ; -1 when one cannot be read.
    static int rowsThatDiffer(SdlRenderer& one, SdlRenderer& other) {
        std::string error;
        SDL_Surface* a = one.readDesignArea(error);
        SDL_Surface* b = other.readDesignArea(error);
        int rows = a && b ? 0 : -1;
        for (int y = 0; rows >= 0 && y < a->h; ++y)
            rows += std::memcmp(static_cast<const uint8_t*>(a->pixels) + size_t(y) * a->pitch,
                                static_cast<const uint8_t*>(b->pixels) + size_t(y) * b->pitch, size_t(a->w) * 4) != 0;
        if (a) SDL_FreeSurface(a);
        if (b) SDL_FreeSurface(b);
        return rows;
    }
    RefPtr<Scene> scene;
};

TEST_F(FastPathTest, EveryKindOfQuadDrawsTheSamePixels) {
    struct Case {
        const char* what;
        const char* file;
        float scale;
        Vec2 at;
        Color3B color = {255, 255, 255};
        uint8_t opacity = 255;
        BlendMode blend = BlendMode::Alpha;
        bool flip = false;
        bool clipped = false;
        // SDL blends an untinted 1:1 blit with a blitter of its own whose rounding differs
        // from its stretching blitter's by up to 2 of 255; everything else is exact.
        int rounding = 0;
    };
    const Case cases[] = {
        {"1:1 with margins", "soft.png", 1, {320, 568}},
        {"1:1 at half points", "soft.png", 1, {320.5f, 568.25f}},
        {"1:1 past the left and bottom edges", "soft.png", 1, {-20.7f, 30.4f}},
        {"1:1 past the right and top edges", "soft.png", 1, {630.3f, 1120.6f}},
        {"scaled down", "soft.png", 0.55f, {200.3f, 400.7f}, {255, 255, 255}, 255, BlendMode::Alpha, false, false, 2},
        {"scaled up", "soft.png", 1.37f, {300, 600}, {255, 255, 255}, 255, BlendMode::Alpha, false, false, 2},
        {"scaled past the left edge", "soft.png", 0.91f, {-30.2f, 500}},
        {"scaled past the top edge", "soft.png", 0.7f, {320, 1130.5f}},
        {"scaled and tinted", "soft.png", 0.75f, {320, 568}, {166, 166, 166}},
        {"scaled and faded", "soft.png", 0.75f, {320, 568}, {255, 255, 255}, 120},
        {"scaled and added", "soft.png", 0.6f, {320, 568}, {255, 255, 255}, 255, BlendMode::Additive},
        {"scaled and mirrored", "soft.png", 0.8f, {320, 568}, {255, 255, 255}, 255, BlendMode::Alpha, true},
        {"scaled in a clip", "soft.png", 0.8f, {100, kInView}, {255, 255, 255}, 255, BlendMode::Alpha, false, true},
        {"1:1 in a clip", "soft.png", 1, {100, kInView}, {255, 255, 255}, 255, BlendMode::Alpha, false, true},
        {"opaque 1:1", "opaque.png", 1, {320.4f, 568}},
        {"opaque scaled", "opaque.png", 0.66f, {320, 568}},
        {"opaque faded", "opaque.png", 1, {320, 568}, {255, 255, 255}, 200},
        {"opaque tinted", "opaque.png", 1, {320, 568}, {100, 200, 255}},
        {"opaque copied", "opaque.png", 0.8f, {320, 568}, {255, 255, 255}, 255, BlendMode::None},
        {"fully transparent", "clear.png", 1, {320, 568}},
        {"fully transparent, copied", "clear.png", 1, {320, 568}, {255, 255, 255}, 255, BlendMode::None},
    };
    FastPathCheck check;
    ASSERT_TRUE(check.ready());
    for (const auto& c : cases) {
        auto sprite = Sprite::create(c.file);
        ASSERT_TRUE(sprite) << c.what;
        sprite->setScale(c.scale);
        sprite->setPosition(c.at);
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        sprite->setBlendMode(c.blend);
        sprite->setFlippedX(c.flip);
        RefPtr<Node> holder = show(sprite, c.clipped);
        PictureDifference d = check.compare(dir + "case");
        EXPECT_LE(d.maxChannel, c.rounding) << c.what << ": " << d.pixels << " pixels differ";
        holder->removeFromParent();
    }
}

// Draws painted over by an opaque picture or rectangle drawn later: wholly (left out),
// across their whole width (a rectangle keeps the rows that show) or only in part.
TEST_F(FastPathTest, WhatIsPaintedOverLaterDrawsTheSamePixels) {
    struct Case {
        const char* what;
        Rect under;       // a translucent rectangle
        Rect over;        // an opaque one drawn after it
        bool overIsPicture;
        bool leftOut;  // the rectangle below is not drawn at all
    };
    const Case cases[] = {
        {"wholly covered by a rectangle", {0, 973, 640, 163}, {0, 960, 640, 176}, false, true},
        {"wholly covered by a picture", {210, 500, 180, 100}, {0, 0, 0, 0}, true, true},
        {"covered across its width", {0, 600, 640, 536}, {0, 700, 640, 200}, false, false},
        {"covered in part", {100, 100, 300, 300}, {200, 200, 300, 300}, false, false},
        {"reaching past the target, covered across", {0, 664, 640, 1136}, {0, 973, 640, 163}, false, false},
    };
    FastPathCheck check;
    ASSERT_TRUE(check.ready());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto under = LayerColor::create({0, 0, 0, 150}, c.under.size.width, c.under.size.height);
        under->setPosition(c.under.origin);
        scene->addChild(under.get());
        RefPtr<Node> over;
        if (c.overIsPicture) {
            over = Sprite::create("opaque.png");
            over->setPosition(300, 550);
        } else {
            over = LayerColor::create({30, 200, 90, 255}, c.over.size.width, c.over.size.height);
            over->setPosition(c.over.origin);
        }
        scene->addChild(over.get());
        frame();
        PictureDifference d = check.compare(dir + "covered");
        EXPECT_EQ(d.pixels, 0) << "largest difference " << d.maxChannel;
        EXPECT_EQ(check.fast().getHiddenCount(), c.leftOut ? 1u : 0u);
        under->removeFromParent();
        over->removeFromParent();
    }
}

// A picture painted over later is drawn only where it still shows: left out under an opaque
// picture, a rectangle or the opaque tiles of a picture with clear margins, kept wherever the
// one on top is translucent or faded. A tint keeps an opaque picture opaque.
TEST_F(FastPathTest, APictureIsDrawnOnlyWhereNothingOpaquePaintsOverIt) {
    // Clear margins one tile wide around an opaque middle of 64 x 64 pixels.
    picture("framed.png", 128, 128, [](int x, int y) {
        const bool middle = x >= 32 && x < 96 && y >= 32 && y < 96;
        return middle ? Color4B(20, 120, 220, 255) : Color4B(255, 255, 255, 0);
    });
    picture("veil.png", 200, 120, [](int, int) { return Color4B(90, 90, 90, 254); });
    scene->getChildren().front()->setVisible(false);  // no backdrop under the picture
    struct Case {
        const char* what;
        const char* over;  // a picture, or null: a rectangle of `colour`
        Vec2 at;           // the middle of what is on top
        Color3B colour = {255, 255, 255};
        uint8_t opacity = 255;
        bool leftOut = false;  // the picture below not drawn at all
        size_t covered = 0;    // its pixels left out
    };
    // The picture below, 200 x 120, has its middle at (300, 550).
    const Case cases[] = {
        {"an opaque picture over all of it", "opaque.png", {300, 550}, {255, 255, 255}, 255, true, 200 * 120},
        {"an opaque picture over part of it", "opaque.png", {350, 550}, {255, 255, 255}, 255, false, 150 * 120},
        {"an opaque picture tinted", "opaque.png", {350, 570}, {100, 200, 255}, 255, false, 150 * 100},
        {"an opaque picture faded", "opaque.png", {350, 550}, {255, 255, 255}, 200},
        {"a translucent picture", "veil.png", {300, 550}},
        {"the opaque middle of a picture with clear margins", "framed.png", {300, 550}, {255, 255, 255}, 255, false,
         64 * 64},
        {"an opaque rectangle over part of it", nullptr, {300, 600}, {30, 200, 90}, 255, false, 200 * 60},
        {"a translucent rectangle", nullptr, {300, 600}, {30, 200, 90}, 150},
    };
    FastPathCheck check;
    ASSERT_TRUE(check.ready());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto under = Sprite::create("opaque.png");
        under->setPosition(300, 550);
        scene->addChild(under.get());
        RefPtr<Node> over;
        if (c.over) {
            over = Sprite::create(c.over);
        } else {
            over = LayerColor::create({c.colour.r, c.colour.g, c.colour.b, c.opacity}, 300, 100);
            over->setIgnoreAnchorPointForPosition(false);
            over->setAnchorPoint({0.5f, 0.5f});
        }
        over->setPosition(c.at);
        over->setColor(c.colour);
        over->setOpacity(c.opacity);
        scene->addChild(over.get());
        frame();
        PictureDifference d = check.compare(dir + "painted-over");
        EXPECT_EQ(d.pixels, 0) << "largest difference " << d.maxChannel;
        EXPECT_EQ(check.fast().getHiddenCount(), c.leftOut ? 1u : 0u);
        EXPECT_EQ(check.fast().getCoveredPixels(), c.covered);
        under->removeFromParent();
        over->removeFromParent();
    }
}

// Turned pictures and particles are triangles to the software renderer; our own blending of
// them lands on SDL's pixels exactly, at any angle, size, tint and fade, clipped or reaching past
// the target's edges.
TEST_F(FastPathTest, TurnedPicturesAndParticlesDrawTheSamePixels) {
    picture("piece.png", 24, 24, [](int x, int y) {
        return Color4B(uint8_t(x * 10), uint8_t(y * 10), 200, uint8_t(std::min(255, (x + y) * 12)));
    });
    // Small enough that its lines are all asked for before it is drawn, every one read.
    picture("strip.png", 60, 200, [](int x, int y) {
        return Color4B(uint8_t(x * 4), uint8_t(y), uint8_t(255 - y), uint8_t((x * 7 + y * 3) % 256));
    });
    struct Case {
        const char* what;
        const char* file;
        float degrees;
        float scale = 1;
        Vec2 at = {320, 568};
        Color3B color = {255, 255, 255};
        uint8_t opacity = 255;
        bool clipped = false;
    };
    const Case cases[] = {
        {"a little turned", "soft.png", 7},
        {"turned an eighth", "soft.png", 45, 0.8f, {320.4f, 568.7f}},
        {"turned past a quarter", "soft.png", 100, 1.3f},
        {"turned backwards, small", "piece.png", -33, 1.6f, {100.5f, 200.25f}},
        {"a narrow tall picture turned, tinted", "strip.png", 73, 1.1f, {300.3f, 500.6f}, {200, 255, 120}},
        {"turned and tinted", "soft.png", 30, 1, {320, 568}, {255, 210, 60}},
        {"turned and faded", "soft.png", 210, 0.7f, {320, 568}, {255, 255, 255}, 150},
        {"an opaque picture turned", "opaque.png", 15},
        {"turned past the left and top edges", "soft.png", 60, 1, {10, 1130}},
        {"turned in a clip", "soft.png", 20, 1, {100, kInView}, {255, 255, 255}, 255, true},
    };
    FastPathCheck check;
    ASSERT_TRUE(check.ready());
    for (const auto& c : cases) {
        auto sprite = Sprite::create(c.file);
        ASSERT_TRUE(sprite) << c.what;
        sprite->setRotation(c.degrees);
        sprite->setScale(c.scale);
        sprite->setPosition(c.at);
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        RefPtr<Node> holder = show(sprite, c.clipped);
        PictureDifference d = check.compare(dir + "turned");
        EXPECT_EQ(d.pixels, 0) << c.what << ": largest difference " << d.maxChannel;
        holder->removeFromParent();
    }
    // Spinning pieces of every colour, fading as they fall.
    ParticleConfig config;
    config.maxParticles = 120;
    config.emissionRate = 60;
    config.life = 3;
    config.angle = 270, config.angleVar = 30;
    config.speed = 150, config.speedVar = 60;
    config.gravity = {0, -200};
    config.sourcePositionVar = {300, 20};
    config.startSize = 34, config.startSizeVar = 14, config.endSize = 26;
    config.startColor = {1, 0.8f, 0.3f, 1}, config.startColorVar = {0, 0.3f, 0.7f, 0};
    config.endColor = {1, 0.7f, 0.5f, 0.5f};
    config.startSpin = 0, config.startSpinVar = 180, config.endSpin = 360, config.endSpinVar = 360;
    config.textureFile = "piece.png";
    auto particles = ParticleSystem::createWithConfig(config);
    ASSERT_TRUE(particles);
    particles->setPosition(320, 1000);
    scene->addChild(particles.get());
    for (int i = 0; i < 90; ++i) frame();
    PictureDifference d = check.compare(dir + "particles");
    EXPECT_EQ(d.pixels, 0) << "particles: largest difference " << d.maxChannel;
}

TEST_F(FastPathTest, OnlyASteadyScaleGetsAScaledCopy) {
    FastPathCheck check;
    ASSERT_TRUE(check.ready());
    auto sprite = Sprite::create("soft.png");
    sprite->setPosition(320, 568);
    scene->addChild(sprite.get());
    auto draw = [&] {
        check.fast().beginFrame();
        director->drawScene(check.fast());
        check.fast().endFrame();
    };
    for (int i = 0; i < 4; ++i) {
        sprite->setScale(0.5f + 0.05f * float(i));
        draw();
        EXPECT_EQ(check.fast().getScaledCopyBytes(), 0u) << "frame " << i;
    }
    draw();
    EXPECT_GT(check.fast().getScaledCopyBytes(), 0u) << "the steady picture is drawn from a copy";
    check.fast().setFastPaths(false);
    for (int i = 0; i < 121; ++i) draw();
    EXPECT_EQ(check.fast().getScaledCopyBytes(), 0u) << "copies not drawn from for a second go";
}

// A picture read from a file lets go of its pixels once the renderer has held its copy for a
// second; drawn again, scaled anew or read, it shows the same pixels. Pixels made in memory stay.
TEST_F(FastPathTest, PicturesLetGoOfTheirPixelsAndLoadThemAgain) {
    auto soft = Sprite::create("soft.png");
    soft->setPosition(320, 568);
    scene->addChild(soft.get());
    auto made = Texture::createWithRgba(2, 2, std::vector<uint8_t>(16, 200).data());
    auto label = Sprite::createWithTexture(made.get());
    label->setPosition(100, 100);
    scene->addChild(label.get());
    Texture* file = soft->getTexture();
    const std::vector<uint8_t> original = file->getImage().pixels;
    rendertest::Frame before = render();
    for (int i = 0; i < 61; ++i) {
        renderer->beginFrame();
        director->drawScene(*renderer);
        renderer->endFrame();
    }
    EXPECT_FALSE(file->holdsPixels());
    EXPECT_TRUE(made->holdsPixels());
    rendertest::Frame after = render();
    ASSERT_EQ(before.surface()->pitch, after.surface()->pitch);
    EXPECT_EQ(std::memcmp(before.surface()->pixels, after.surface()->pixels,
                          size_t(before.surface()->pitch) * size_t(before.height())),
              0);
    EXPECT_FALSE(file->holdsPixels()) << "drawing from the renderer's copy needs no pixels";

    // A new steady size needs them for its scaled copy: loaded again, the same as before.
    FastPathCheck check;
    ASSERT_TRUE(check.ready());
    soft->setScale(0.7f);
    renderer->releasePixels();
    auto d = check.compare(dir + "released");
    EXPECT_LE(d.maxChannel, 4) << d.pixels << " pixels differ";
    EXPECT_EQ(file->getImage().pixels, original);
}

// A renderer drawing a frame only now and then (the headless shot's) keeps nothing of a
// picture that can load itself again but its own copy. A picture arriving without its pixels
// or a copy (two parts of one sheet, one at a steady scale) is loaded once for all its draws
// in a frame, its scaled copy included; a picture hidden under an opaque one lets go as well;
// pixels made in memory stay. Every frame shows what an ordinary renderer shows.
TEST_F(FastPathTest, ARendererDrawingNowAndThenLoadsEachPictureOnceAFrame) {
    Image sheetPixels = Image::blank(256, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = sheetPixels.row(y) + x * 4;
            const bool soft = x < 128;
            p[0] = uint8_t(x), p[1] = uint8_t(2 * y), p[2] = 70;
            // A diamond of soft edges in a transparent margin on the left; opaque on the right.
            p[3] = !soft ? 255 : std::abs(x - 64) + std::abs(y - 64) > 60 ? 0 : uint8_t(std::min(255, 40 + 3 * y));
        }
    auto sheet = Texture::createWithImage(sheetPixels);
    int loads = 0;
    sheet->setReload([&loads, sheetPixels](std::string&) {
        ++loads;
        return std::optional<Image>(sheetPixels);
    });
    sheet->releasePixels();
    auto left = Sprite::createWithTexture(sheet.get(), Rect(0, 0, 128, 128));
    left->setPosition(200.3f, 300.6f);
    left->setScale(0.7f);
    scene->addChild(left.get());
    auto right = Sprite::createWithTexture(sheet.get(), Rect(128, 0, 128, 128));
    right->setPosition(400, 700);
    scene->addChild(right.get());
    auto under = Sprite::create("soft.png");
    under->setPosition(320, 568);
    scene->addChild(under.get(), -1);
    auto made = Texture::createWithRgba(2, 2, std::vector<uint8_t>(16, 200).data());
    auto label = Sprite::createWithTexture(made.get());
    label->setPosition(100, 100);
    scene->addChild(label.get());

    std::string error;
    auto shot = SdlRenderer::createOffscreen(640, 1136, error);
    auto other = SdlRenderer::createOffscreen(640, 1136, error);
    ASSERT_TRUE(shot && other) << error;
    shot->setPixelRelease(SdlRenderer::PixelRelease::AfterLastUse);
    // Drawn whole each time, so that it takes the picture's copy from the shot's renderer.
    other->setKeepsBackdrop(false);
    auto draw = [&](SdlRenderer& r) {
        r.beginFrame();
        director->drawScene(r);
        return rendertest::Frame(r.readDesignArea(error));
    };
    // The steady scale is drawn from a scaled copy from the second frame on.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        loads = 0;
        rendertest::Frame a = draw(*shot);
        EXPECT_EQ(loads, 1);
        EXPECT_FALSE(sheet->holdsPixels());
        EXPECT_FALSE(under->getTexture()->holdsPixels());
        EXPECT_TRUE(made->holdsPixels());
        // The other renderer takes the picture's copy, then lets go of the pixels again.
        rendertest::Frame b = draw(*other);
        other->releasePixels();
        ASSERT_TRUE(a.valid() && b.valid()) << error;
        EXPECT_EQ(std::memcmp(a.surface()->pixels, b.surface()->pixels, size_t(a.surface()->pitch) * 1136), 0);
    }
    EXPECT_GT(shot->getScaledCopyBytes(), 0u);
    EXPECT_EQ(shot->getHiddenCount(), 1u) << "the picture under the backdrop";
}

// A shot is written a band of rows at a time: the PNG holds the frame exactly.
TEST_F(FastPathTest, AShotHoldsTheFrameAsDrawn) {
    auto soft = Sprite::create("soft.png");
    soft->setPosition(320.5f, 20);
    scene->addChild(soft.get());
    rendertest::Frame drawn = render();
    std::string error;
    ASSERT_TRUE(renderer->savePng(dir + "shot.png", error)) << error;
    SDL_Surface* png = IMG_Load((dir + "shot.png").c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->w, drawn.width());
    ASSERT_EQ(rgba->h, drawn.height());
    int differing = 0;
    for (int y = 0; y < rgba->h; ++y)
        differing += std::memcmp(static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                                 static_cast<uint8_t*>(drawn.surface()->pixels) + size_t(y) * drawn.surface()->pitch,
                                 size_t(rgba->w) * 4) != 0;
    SDL_FreeSurface(rgba);
    EXPECT_EQ(differing, 0) << "rows differ";
    EXPECT_FALSE(renderer->savePng(dir + "no/such/folder/shot.png", error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

// A window's renderer leaves out a frame that asks for what the one shown asked for; any
// change (a move, a label's new text) or a redraw asked for draws it again.
TEST_F(FastPathTest, AFrameAskingForWhatTheLastOneShowedIsNotDrawnAgain) {
    auto soft = Sprite::create("soft.png");
    soft->setPosition(320, 568);
    scene->addChild(soft.get());
    auto label = Label::createWithTTF("100", rendertest::kFont, 30);
    ASSERT_TRUE(label);
    label->setPosition(320, 900);
    scene->addChild(label.get());
    std::string error;
    auto window = SdlRenderer::createOffscreen(640, 1136, error);
    ASSERT_TRUE(window) << error;
    window->setSkipsUnchangedFrames(true);
    auto shows = [&] {
        window->beginFrame();
        director->drawScene(*window);
        window->endFrame();
        // Its plain renderer draws the frame whole: what the window should show.
        FastPathCheck plain;
        return plain.compareWith(*window);
    };
    const struct {
        const char* what;
        std::function<void()> change;
        uint64_t unchanged;  // frames left out so far
    } steps[] = {
        {"the first frame", [] {}, 0},
        {"the same again", [] {}, 1},
        {"and again", [] {}, 2},
        {"a picture moved by half a point", [&] { soft->setPosition(320.5f, 568); }, 2},
        {"a label with a new text", [&] { label->setString("101"); }, 2},
        {"a redraw asked for", [&] { window->redraw(); }, 2},
        {"the same once more", [] {}, 3},
    };
    for (const auto& step : steps) {
        step.change();
        frame();
        EXPECT_EQ(shows(), 0) << step.what;
        EXPECT_EQ(window->getUnchangedFrames(), step.unchanged) << step.what;
    }
}

// A frame that differs from the one shown in a few draws is drawn again only where those reach,
// before and now, and shows just what a frame drawn whole shows: pictures moved, stretched,
// turned, tinted, put in another order, a label's text, a rectangle faded.
TEST_F(FastPathTest, AFrameDrawnAgainOnlyWhereItChangedShowsWhatAWholeOneShows) {
    auto soft = Sprite::create("soft.png");
    soft->setPosition(320, 568);
    scene->addChild(soft.get());
    auto stretched = Sprite::create("soft.png");
    stretched->setScale(0.55f);
    stretched->setPosition(150.3f, 300.7f);
    scene->addChild(stretched.get());
    auto opaque = Sprite::create("opaque.png");
    opaque->setPosition(420, 700);
    scene->addChild(opaque.get());
    auto label = Label::createWithTTF("100", rendertest::kFont, 30);
    ASSERT_TRUE(label);
    label->setPosition(320, 900);
    scene->addChild(label.get());
    auto veil = LayerColor::create({0, 0, 0, 120}, 300, 200);
    veil->setPosition(50, 800);
    scene->addChild(veil.get());
    std::string error;
    auto window = SdlRenderer::createOffscreen(640, 1136, error);
    auto whole = SdlRenderer::createOffscreen(640, 1136, error);
    ASSERT_TRUE(window && whole) << error;
    window->setSkipsUnchangedFrames(true);
    whole->setKeepsBackdrop(false);
    const size_t all = 640 * 1136;
    // Drawn whole a few times first, so that both draw the stretched picture from its scaled copy.
    for (int i = 0; i < 3; ++i) {
        window->redraw();
        draw(*window);
        draw(*whole);
    }
    const struct {
        const char* what;
        std::function<void()> change;
        bool inPart;  // drawn again only in part
        bool shotFirst = false;  // the frame read before its end, as the window's screenshot does
    } steps[] = {
        {"a redraw asked for", [&] { window->redraw(); }, false},
        {"a picture moved by half a point", [&] { soft->setPosition(320.5f, 570); }, true},
        {"a stretched picture moved", [&] { stretched->setPosition(160, 310); }, true},
        {"a picture turned", [&] { soft->setRotation(12); }, true},
        {"a label with a new text", [&] { label->setString("101"); }, true},
        {"a translucent rectangle faded", [&] { veil->setOpacity(60); }, true},
        {"an opaque picture moved over another", [&] { opaque->setPosition(330, 600); }, true},
        {"a label and a rectangle in another order", [&] { label->setLocalZOrder(1); }, true},
        {"a picture removed: other draws, drawn whole", [&] { stretched->setVisible(false); }, false},
        {"a picture tinted", [&] { soft->setColor({200, 120, 60}); }, true},
        {"a label changed, the frame read first: drawn whole", [&] { label->setString("102"); }, false, true},
        {"the label again: after a frame read, drawn whole once more", [&] { label->setString("103"); }, false},
        {"and once more", [&] { label->setString("104"); }, true},
        {"a redraw asked for", [&] { window->redraw(); }, false},
        {"everything moved", [&] { scene->setPosition(3, 5); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        frame();
        if (step.shotFirst) {
            window->beginFrame();
            director->drawScene(*window);
            SDL_FreeSurface(window->readDesignArea(error));
            window->endFrame();
        } else {
            draw(*window);
        }
        draw(*whole);
        EXPECT_EQ(rowsThatDiffer(*window, *whole), 0);
        if (step.inPart) {
            EXPECT_GT(window->getRedrawnPixels(), 0u);
            EXPECT_LT(window->getRedrawnPixels(), all / 2);
        } else {
            EXPECT_EQ(window->getRedrawnPixels(), all);
        }
    }
}

// The backdrop is the output as the frame's first draws leave it, kept while they stay the
// same, and drawn again where a few of them change, come or go; a frame started from it shows
// what one drawn whole shows, whatever changes.
TEST_F(FastPathTest, AFrameStartedFromItsBackdropShowsWhatAWholeOneShows) {
    auto veil = LayerColor::create({20, 40, 200, 90}, 640, 1136);
    scene->addChild(veil.get(), 2);
    auto label = Label::createWithTTF("100", rendertest::kFont, 40);
    ASSERT_TRUE(label);
    label->setPosition(320, 1000);
    scene->addChild(label.get(), 3);
    auto walker = Sprite::create("soft.png");
    walker->setPosition(200, 500);
    scene->addChild(walker.get(), 4);
    auto opaque = Sprite::create("opaque.png");
    opaque->setPosition(300, 300);
    scene->addChild(opaque.get(), 5);
    auto stone = Sprite::create("opaque.png");
    stone->setPosition(500, 900);
    auto grown = Sprite::create("soft.png");
    grown->setPosition(450, 400);
    grown->setScale(0.6f);
    std::string error;
    auto kept = SdlRenderer::createOffscreen(640, 1136, error);
    auto whole = SdlRenderer::createOffscreen(640, 1136, error);
    ASSERT_TRUE(kept && whole) << error;
    whole->setKeepsBackdrop(false);
    // The same frame three times: the third comes whole from the backdrop.
    for (int i = 0; i < 3; ++i) draw(*kept);
    EXPECT_EQ(kept->getBackdropDraws(), 5u);
    float x = 200;
    const struct {
        const char* what;
        std::function<void()> change;
        size_t fromBackdrop;  // draws of the frame taken from the backdrop
    } steps[] = {
        {"the walker moved: drawn again where it was and is", [] {}, 5},
        {"the opaque picture moved too", [&] { opaque->setPosition(420, 700); }, 5},
        {"the label has a new text", [&] { label->setString("101"); }, 5},
        {"the veil faded: too much to draw again, the layer under it kept", [&] { veil->setOpacity(40); }, 0},
        {"the layers up to the walker kept again", [] {}, 1},
        {"from them", [] {}, 3},
        {"the opaque picture moved away from where it covered them when kept",
         [&] { opaque->setPosition(100, 200); }, 3},
        {"a picture put among them", [&] { scene->addChild(stone.get(), 1); }, 4},
        {"and taken away", [&] { stone->removeFromParent(); }, 3},
        // Stretched by SDL at first, then blitted from its scaled copy, which rounds otherwise.
        {"a scaled picture put among them", [&] { scene->addChild(grown.get(), 1); }, 4},
        {"the scaled picture drawn from its copy", [] {}, 4},
        {"a frame drawn by SDL's blitters in between", [&] {
             kept->setVectorBlending(false);
             walker->setPositionX(x += 7);
             frame();
             draw(*kept);
             kept->setVectorBlending(true);
         }, 4},
        {"everything moved: drawn afresh", [&] { scene->setPosition(3, 5); }, 0},
        {"after it: kept anew", [] {}, 0},
        {"from it", [] {}, 4},
        {"the viewport moved", [&] {
             for (auto* r : {kept.get(), whole.get()}) r->setViewport({640, 1100}, 1, {0, 18});
         }, 0},
        {"after it: kept anew", [] {}, 0},
        {"from it", [] {}, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The walker moves in every frame, so that what follows it is never kept.
        walker->setPositionX(x += 7);
        step.change();
        frame();
        draw(*kept);
        draw(*whole);
        EXPECT_EQ(kept->getBackdropDraws(), step.fromBackdrop);
        EXPECT_EQ(rowsThatDiffer(*kept, *whole), 0);
    }
}

}  // namespace
