// A test scene with every kind of picture the game draws, shot by the headless runner's
// `shot` command and compared with a small reference picture (downscaled, with a
// tolerance: font rasterisers and blending may differ by a little between machines).
// BEEFBOWL_UPDATE_REFERENCE=1 writes the reference afresh.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "RenderTestKit.h"
#include "HeadlessHost.h"
#include "ScriptRunner.h"
#include "engine/Label.h"
#include "sdl/OffscreenShot.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

constexpr int kShrink = 4;  // the reference is 160 x 284
const std::string kReference = std::string(BEEFBOWL_TEST_DATA) + "/render/test_scene.png";

void makePictures(const std::string& dir) {
    using rendertest::writePng;
    // The colour changes along both axes, so a flipped or wrongly turned box shows. The largest
    // values, 63 * 4 = 252 and 47 * 5 = 235, still fit a byte.
    writePng(dir + "box.png", 64, 48, [](int x, int y) {
        return Color4B(uint8_t(x * 4), uint8_t(y * 5), 160, 255);
    });
    writePng(dir + "window.png", 180, 180, [](int x, int y) {
        // Distance to the nearest side: pixel (100, 5) gives 5 and falls in the 8 pixel border.
        // The second band ends at 60, where the stretched middle of the nine-part sprite below
        // begins.
        int edge = std::min({x, y, 179 - x, 179 - y});
        if (edge < 8) return Color4B(120, 70, 40, 255);
        if (edge < 60) return Color4B(250, 230, 190, 255);
        return Color4B(255, 250, 240, 255);
    });
    // Green climbs from 120 to 219 across the 300 columns, so it shows which part of the bar is
    // drawn.
    writePng(dir + "bar.png", 300, 30, [](int x, int) { return Color4B(60, uint8_t(120 + x / 3), 60, 255); });
    writePng(dir + "dial.png", 120, 120, [](int x, int y) {
        // A ring between radius 40 and radius 60, compared as squares (1600 and 3600); the rest is
        // transparent.
        int dx = x - 60, dy = y - 60, r2 = dx * dx + dy * dy;
        return r2 < 3600 && r2 > 1600 ? Color4B(230, 80, 60, 255) : Color4B(0, 0, 0, 0);
    });
    writePng(dir + "spark.png", 16, 16, [](int x, int y) {
        int dx = x - 8, dy = y - 8;
        // Fades out from the centre and reaches zero at a distance of 8. The clamp matters in the
        // corners: at (0, 0) the sum is 255 - 512, which would wrap around in a byte.
        int a = std::max(0, 255 - (dx * dx + dy * dy) * 4);
        return Color4B(255, 255, 255, uint8_t(a));
    });
    writePng(dir + "row.png", 560, 90, [](int x, int y) {
        bool border = x < 4 || y < 4 || x >= 556 || y >= 86;
        return border ? Color4B(80, 80, 160, 255) : Color4B(200, 210, 240, 255);
    });
}

// Builds the whole scene at launch. Its pictures and fx.plist have to be in the search path before
// the host launches it.
class TestSceneApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* d = Director::getInstance();
        d->getDisplayView()->setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
        auto scene = Scene::create();
        auto bg = LayerColor::create(Color4B(40, 60, 90, 255));
        // Order -1 puts the background behind the children added with the default order.
        scene->addChild(bg.get(), -1);

        // Boxes at x = 110, 270 and 430, turned by 0, 30 and 60 degrees. From the second on the
        // two scales differ (1.4 by 1.2, then 1.8 by 1.4), so rotation and uneven scaling are
        // tested together.
        for (int i = 0; i < 3; ++i) {
            auto s = Sprite::create("box.png");
            s->setPosition(110 + 160 * i, 1020);
            s->setRotation(30.f * i);
            s->setScale(1 + 0.4f * i, 1 + 0.2f * i);
            scene->addChild(s.get());
        }
        auto title = Label::createWithTTF("大家最喜欢的优惠券", rendertest::kFont, 40);
        title->enableOutline(Color4B(90, 90, 90, 255), 2);
        title->setPosition(320, 900);
        scene->addChild(title.get());
        auto wrapped = Label::createWithTTF("一定时间内大幅加快顾客的出现，Beef bowls all day long.", rendertest::kFont,
                                            26, 360);
        wrapped->setColor(Color3B(255, 255, 0));
        wrapped->setPosition(320, 800);
        scene->addChild(wrapped.get());

        // The inner rectangle leaves margins of 60 on each side. At 550 x 260 the corners keep
        // their size and the middle stretches to 430 x 140.
        auto window = Scale9Sprite::create("window.png", Rect(0, 0, 180, 180), Rect(60, 60, 60, 60));
        window->setContentSize(Size(550, 260));
        window->setPosition(320, 600);
        scene->addChild(window.get());
        auto bar = ProgressTimer::create(Sprite::create("bar.png").get());
        bar->setType(ProgressTimer::Type::Bar);
        // Midpoint at the left and change along x only: the bar is filled from its left end, so 40
        // percent shows 120 of its 300 columns.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(40);
        bar->setPosition(250, 640);
        scene->addChild(bar.get());
        // No type is set here, so the dial also covers the timer's default way of filling.
        auto dial = ProgressTimer::create(Sprite::create("dial.png").get());
        dial->setPercentage(40);
        dial->setPosition(500, 560);
        scene->addChild(dial.get());

        fx_ = ParticleSystem::create("fx.plist");
        fx_->setPosition(560, 760);
        scene->addChild(fx_.get());

        auto list = Layer::create();
        list->setContentSize(Size(560, 600));
        for (int i = 0; i < 6; ++i) {
            auto row = Sprite::create("row.png");
            row->setAnchorPoint({0, 0});
            // Rows are stacked from the top down: the first sits at y = 500, the sixth at 0. Each
            // is 90 high, which leaves a gap of 10.
            row->setPosition(0, 600 - 100.f * (i + 1));
            list->addChild(row.get());
            auto text = Label::createWithTTF("第" + std::to_string(i + 1) + "行", rendertest::kFont, 30);
            text->setColor(Color3B(40, 40, 80));
            text->setPosition(280, 45);
            row->addChild(text.get());
        }
        auto view = ScrollView::create(Size(560, 330));
        view->setInnerContainerSize(list->getContentSize());
        view->addChild(list.get(), 86, 86);
        // The 330 high window then shows list heights 140 to 470. The fifth row (100 to 190) is
        // cut at the bottom and the second (400 to 490) at the top, so clipping is part of the
        // picture.
        view->setContentOffset({0, -140});  // rows cut at both edges
        view->setPosition(40, 60);
        scene->addChild(view.get(), 0, 72);
        d->runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    RefPtr<ParticleSystem> fx_;
};

// Box-averaged to 1/kShrink per side, RGB.
std::vector<int> shrink(SDL_Surface* s, int& w, int& h) {
    // Converts first, since a loaded PNG may come in another pixel layout. Only this copy is
    // freed; the caller keeps s.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    w = rgba->w / kShrink;
    h = rgba->h / kShrink;
    // Three ints per small pixel, with channel c of (x, y) at (y * w + x) * 3 + c. A cell sums at
    // most 16 * 255 = 4080.
    std::vector<int> out(size_t(w) * h * 3, 0);
    for (int y = 0; y < h * kShrink; ++y) {
        auto* row = static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        // Each source pixel is added to the cell that covers it: with w = 160, (9, 5) goes to cell
        // (2, 1), whose red is at index 486. Stopping at w * kShrink drops columns that do not
        // fill a cell.
        for (int x = 0; x < w * kShrink; ++x)
            for (int c = 0; c < 3; ++c) out[(size_t(y / kShrink) * w + x / kShrink) * 3 + c] += row[x * 4 + c];
    }
    for (int& v : out) v /= kShrink * kShrink;
    SDL_FreeSurface(rgba);
    return out;
}

class ScreenshotTest : public RenderFixture {};

TEST_F(ScreenshotTest, TheTestSceneLooksLikeItsReference) {
    makePictures(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // app reads it.
    std::ofstream(dir + "fx.plist") << R"(<?xml version="1.0"?><plist version="1.0"><dict>
<key>maxParticles</key><real>60</real><key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1.2</real><key>particleLifespanVariance</key><real>0.3</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>40</real>
<key>speed</key><real>120</real><key>speedVariance</key><real>30</real>
<key>gravityy</key><real>-80</real>
<key>startParticleSize</key><real>20</real><key>finishParticleSize</key><real>6</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.7</real><key>startColorBlue</key><real>0.2</real>
<key>startColorAlpha</key><real>1</real><key>finishColorRed</key><real>1</real><key>finishColorAlpha</key><real>0.2</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>spark.png</string>
</dict></plist>)";
    // Drops the director that the fixture set up, so the app starts on a new one. The search paths
    // went with the old one and are given again through the options.
    Director::resetInstance();
    // Declared before the host, which takes it by reference, and so destroyed after it.
    TestSceneApp app;
    HeadlessHost::Options options;
    options.dataDir = dir + "data";
    options.searchPaths = {dir, BEEFBOWL_GENERATED_RESOURCES};
    HeadlessHost host(app, options);
    // Has to be in place before the script runs its shot command.
    host.setShotHandler(makeOffscreenShotHandler());
    ASSERT_TRUE(host.launch());
    ScriptRunner script(host);
    std::ostringstream out;
    std::string error;
    // Lets the scene run before the shot, so that the particle system has emitted something.
    ASSERT_TRUE(script.runCommand("wait 1", out, error)) << error;
    ASSERT_TRUE(script.runCommand("shot " + dir + "shot.png", out, error)) << error;

    SDL_Surface* shot = IMG_Load((dir + "shot.png").c_str());
    ASSERT_TRUE(shot) << IMG_GetError();
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 1136);
    int w, h;
    std::vector<int> actual = shrink(shot, w, h);
    SDL_FreeSurface(shot);

    // Being set is enough, whatever the value.
    if (std::getenv("BEEFBOWL_UPDATE_REFERENCE")) {
        SDL_Surface* ref = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* p = static_cast<uint8_t*>(ref->pixels) + size_t(y) * ref->pitch + x * 4;
                for (int c = 0; c < 3; ++c) p[c] = uint8_t(actual[(size_t(y) * w + x) * 3 + c]);
                // shrink() drops alpha, so the reference is written opaque.
                p[3] = 255;
            }
        ASSERT_EQ(IMG_SavePNG(ref, kReference.c_str()), 0);
        std::filesystem::create_directories(BEEFBOWL_TEST_OUTPUT);
        std::filesystem::copy_file(dir + "shot.png", std::string(BEEFBOWL_TEST_OUTPUT) + "/test_scene_actual.png",
                                   std::filesystem::copy_options::overwrite_existing);
        SDL_FreeSurface(ref);
        // Ends the test as skipped: comparing the shot with a reference just made from it would
        // prove nothing.
        GTEST_SKIP() << "reference written to " << kReference;
    }
    SDL_Surface* ref = IMG_Load(kReference.c_str());
    ASSERT_TRUE(ref) << "no reference picture " << kReference;
    int rw, rh;
    // The reference is already small: compare it pixel for pixel.
    std::vector<int> expected;
    {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(ref, SDL_PIXELFORMAT_RGBA32, 0);
        rw = rgba->w;
        rh = rgba->h;
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x)
                for (int c = 0; c < 3; ++c)
                    expected.push_back(static_cast<uint8_t*>(rgba->pixels)[size_t(y) * rgba->pitch + x * 4 + c]);
        SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(ref);
    // Sizes must agree before the loop, which indexes expected by the length of actual.
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    double sum = 0;
    int farOff = 0;
    for (size_t i = 0; i < actual.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            int e = std::abs(actual[i + c] - expected[i + c]);
            sum += e;
            d = std::max(d, e);
        }
        // Counts a pixel once when its worst channel is off by more than 48.
        farOff += d > 48;
    }
    double mean = sum / double(actual.size());
    int pixels = w * h;
    // Two limits, for two kinds of change. The mean catches a slight shift over the whole picture,
    // the count a local one: 600 pixels off by 100 in every channel give a mean of only about 1.3,
    // but exceed the 454 allowed by 160 * 284 / 100.
    EXPECT_LT(mean, 3.0) << "mean channel difference; the shot is " << dir << "shot.png";
    EXPECT_LT(farOff, pixels / 100) << "pixels far from the reference";
    // TearDown deletes the temporary folder, so a failed shot has to be copied out here.
    if (HasFailure()) {
        // Keep the shot for a look.
        std::filesystem::create_directories(BEEFBOWL_TEST_OUTPUT);
        std::filesystem::copy_file(dir + "shot.png", std::string(BEEFBOWL_TEST_OUTPUT) + "/test_scene_actual.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
