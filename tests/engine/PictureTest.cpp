// Pictures: loading by file and by sheet frame, the sheet container, what sprites,
// nine-slices and progress displays put on screen, and frame animations.
#include <algorithm>
#include <fstream>
#include "PictureBytes.h"
#include "RenderTestKit.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/PictureDecoder.h"
#include "engine/Plist.h"
#include "engine/ProgressTimer.h"
#include "engine/PvrCcz.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TreeDump.h"

using namespace engine;
using rendertest::near;

namespace {

const Color3B kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

class PictureTest : public RenderFixture {};

// --- missing pictures ------------------------------------------------------------------

TEST_F(PictureTest, EveryFactoryAnswersNullAndNamesTheMissingPicture) {
    struct Case {
        const char* what;
        // Making the object is put off until the loop calls this, so each factory runs after the
        // logs were cleared and its message can't be mistaken for another's.
        std::function<bool()> made;
        const char* name;
    };
    const Case cases[] = {
        {"sprite from a file", [] { return bool(Sprite::create("mob/mob_99.png")); }, "mob/mob_99.png"},
        {"sprite from a frame", [] { return bool(Sprite::createWithSpriteFrameName("coin_9.png")); }, "coin_9.png"},
        {"menu item", [] { return bool(MenuItemImage::create("common/none_0.png", "")); }, "common/none_0.png"},
        {"button", [] { return bool(Button::create("girl/none_1.png")); }, "girl/none_1.png"},
        {"nine-slice", [] { return bool(Scale9Sprite::create("girl/none_2.png", Rect(0, 0, 10, 10))); },
         "girl/none_2.png"},
        {"character map", [] { return bool(Label::createWithCharMap("yaruki/none_3.png", 63, 64, '0')); },
         "yaruki/none_3.png"},
        {"particles", [] { return bool(ParticleSystem::create("none_4.plist")); }, "none_4.plist"},
    };
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_FALSE(c.made()) << c.what;
        EXPECT_TRUE(logged(c.name)) << c.what << " did not log " << c.name;
    }
}

TEST_F(PictureTest, AFileThatIsNotAPictureIsRefusedLikeAMissingOne) {
    // The temporary stream is closed by the end of the statement, so the file is complete before
    // the sprite asks for it.
    std::ofstream(dir + "broken.png") << "not a png at all";
    EXPECT_FALSE(Sprite::create("broken.png"));
    EXPECT_TRUE(logged("broken.png"));
}

TEST_F(PictureTest, TexturesAreLoadedOnce) {
    plainPicture("a.png", 4, 4, kRed);
    auto s1 = Sprite::create("a.png");
    auto s2 = Sprite::create("a.png");
    ASSERT_TRUE(s1 && s2);
    // Both sprites point at the very same texture object, not at two equal ones.
    EXPECT_EQ(s1->getTexture(), s2->getTexture());
    EXPECT_EQ(director->getTextureCache().size(), 1u);
}

TEST_F(PictureTest, ASceneChangeLetsGoOfPicturesOnlyTheOldSceneUsed) {
    auto& cache = director->getTextureCache();
    plainPicture("old.png", 4, 4, kRed);
    plainPicture("held.png", 4, 4, kGreen);
    auto first = Scene::create();
    first->addChild(Sprite::create("old.png").get());
    auto held = Sprite::create("held.png");
    std::vector<uint8_t> rgba(4 * 4 * 4, 255);
    // This texture has no file behind it. The test holds no reference to it either, so only the
    // cache keeps it alive.
    cache.addTexture("made", Texture::createWithRgba(4, 4, rgba.data()).get());
    director->replaceScene(first.get());
    frame();
    ASSERT_TRUE(cache.getTextureForKey("old.png"));

    // The local variable also owns the old scene, and with it the sprite of old.png. Until it is
    // let go the texture still counts as used, so it is cleared before the frame after which the
    // cache is checked.
    director->replaceScene(Scene::create().get());
    first = nullptr;
    frame();
    EXPECT_FALSE(cache.getTextureForKey("old.png"));
    EXPECT_EQ(cache.getTextureForKey("held.png"), held->getTexture());
    EXPECT_TRUE(cache.getTextureForKey("made")) << "a texture made in memory cannot load again";
    EXPECT_TRUE(Sprite::create("old.png")) << "a released picture loads again";
}

TEST_F(PictureTest, LoadingPastTheBudgetLetsGoOfUnusedPictures) {
    auto& cache = director->getTextureCache();
    for (const char* name : {"a.png", "b.png", "c.png"}) plainPicture(name, 8, 8, kBlue);
    // Each picture takes 8 x 8 x 4 = 256 bytes, so the budget of 512 holds exactly two.
    cache.setByteBudget(2 * 8 * 8 * 4);
    auto held = Sprite::create("a.png");
    ASSERT_TRUE(Sprite::create("b.png"));  // held by nothing once made
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.bytes(), 0u) << "pictures not decoded yet hold nothing";
    // Asking for the image forces the decoding, and from then on the pixels count: 512 bytes,
    // which fills the budget.
    for (const char* name : {"a.png", "b.png"}) cache.getTextureForKey(name)->getImage();
    EXPECT_EQ(cache.bytes(), 2u * 8 * 8 * 4);
    // A third picture doesn't fit. b.png has no user and goes, a.png stays because a sprite holds
    // it, and the newcomer stays although its own sprite is gone at once.
    ASSERT_TRUE(Sprite::create("c.png"));
    EXPECT_FALSE(cache.getTextureForKey("b.png"));
    EXPECT_TRUE(cache.getTextureForKey("a.png"));
    EXPECT_TRUE(cache.getTextureForKey("c.png"));
}

// --- the sheet container and the frame cache ---------------------------------------------

Image quadrants(int w, int h) {
    // Red top-left, green top-right, blue bottom-left, white bottom-right.
    Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    // Row 0 is the top of the picture, while on the screen y grows upwards, so red ends up at the
    // greater y.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color3B c = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite);
            uint8_t* p = &img.pixels[(size_t(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return img;
}

TEST(PvrCczTest, RoundTripsAndRefusesDamage) {
    // Width and height differ, so a decoder that swapped them would be noticed.
    Image img = quadrants(8, 6);
    std::string bytes = encodePvrCcz(img);
    std::string error;
    auto back = decodePvrCcz(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 8);
    EXPECT_EQ(back->height, 6);
    EXPECT_EQ(back->pixels, img.pixels);

    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    // In the CCZ header the compression type is big-endian in bytes 4 and 5, and the unpacked
    // length in bytes 12 to 15. Raising byte 15 puts the length off by one, while 0x7f in byte 12
    // claims about 2 GB, which has to be refused by an error rather than by running out of memory.
    const Damage damages[] = {
        {"wrong magic", [](std::string& b) { b[0] = 'X'; }},
        {"unknown compression", [](std::string& b) { b[5] = 3; }},
        {"truncated stream", [](std::string& b) { b.resize(b.size() / 2); }},
        {"payload length lies", [](std::string& b) { b[15] = char(b[15] + 1); }},
        {"huge payload length", [](std::string& b) { b[12] = char(0x7f); }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const auto& d : damages) {
        // Each damage goes on a fresh copy, so they don't add up, and the error is cleared so that
        // a message left by the case before can't pass for a new one.
        std::string bad = bytes;
        d.apply(bad);
        error.clear();
        EXPECT_FALSE(decodePvrCcz(bad, error)) << d.what;
        EXPECT_FALSE(error.empty()) << d.what;
    }
}

class SheetTest : public PictureTest {
protected:
    // A 32 x 16 texture: frame "plain.png" is its left 16 x 16 quadrants picture; frame
    // "turned.png" is a 8 x 16 picture (red above, blue below) stored turned a quarter
    // clockwise as 16 x 8 pixels at (16, 0).
    void writeSheet(const std::string& extraFrame = "") {
        // The texture starts out fully transparent, and the area below the turned picture stays
        // that way.
        Image tex{32, 16, std::vector<uint8_t>(32 * 16 * 4, 0)};
        Image q = quadrants(16, 16);
        // The same pixel has different offsets in the two images because their rows are 16 and 32
        // pixels long.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                std::copy_n(&q.pixels[(size_t(y) * 16 + x) * 4], 4, &tex.pixels[(size_t(y) * 32 + x) * 4]);
        // The turned picture: picture row py (0 top) becomes stored column 7 - py... of 16 wide:
        // picture (u, v) -> stored (h - 1 - v, u) with h = 16 picture rows.
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 8; ++u) {
                Color3B c = v < 8 ? kRed : kBlue;
                // The top row v = 0 lands in column 31 and the bottom row v = 15 in column 16. Red
                // therefore fills columns 24 to 31 and blue 16 to 23, as a quarter turn clockwise
                // does.
                int sx = 16 + (15 - v), sy = u;
                uint8_t* p = &tex.pixels[(size_t(sy) * 32 + sx) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
        // Binary mode keeps the packed bytes as they are on systems where text mode rewrites line
        // ends.
        std::ofstream(dir + "sheet.pvr.ccz", std::ios::binary) << encodePvrCcz(tex);
        // The turned frame gives its size as the upright 8 x 16 although it is stored as 16 x 8.
        // Its offset follows from the trim: the kept part starts at 4 of 12, so its centre is 8
        // against 6, two to the right. It starts 3 from the top of 20, so its centre is 11 against
        // 10, one lower. extraFrame lands inside the frames dictionary, so it must hold complete
        // key and dict pairs.
        std::ofstream(dir + "sheet.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>plain.png</key><dict>
    <key>frame</key><string>{{0,0},{16,16}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{16,16}}</string>
    <key>sourceSize</key><string>{16,16}</string>
  </dict>
  <key>turned.png</key><dict>
    <key>frame</key><string>{{16,0},{8,16}}</string>
    <key>offset</key><string>{2,-1}</string>
    <key>rotated</key><true/>
    <key>sourceColorRect</key><string>{{4,3},{8,16}}</string>
    <key>sourceSize</key><string>{12,20}</string>
  </dict>)" + extraFrame + R"(
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>size</key><string>{32,16}</string>
  <key>textureFileName</key><string>sheet.pvr.ccz</string>
</dict>
</dict></plist>)";
    }
};

TEST_F(SheetTest, FramesKeepTheirRectanglesTurnAndTrim) {
    writeSheet();
    ASSERT_TRUE(director->getSpriteFrameCache().addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* turned = director->getSpriteFrameCache().getSpriteFrameByName("turned.png");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the upright size; only isRotated tells that the stored pixels lie on
    // their side.
    EXPECT_EQ(turned->getRect(), Rect(16, 0, 8, 16));
    EXPECT_EQ(turned->getOffset(), Vec2(2, -1));
    EXPECT_EQ(turned->getOriginalSize(), Size(12, 20));
    auto s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(s);
    // The sprite takes the untrimmed size, so layout doesn't depend on how much the packer cut
    // away.
    EXPECT_EQ(s->getContentSize(), Size(12, 20));
    EXPECT_EQ(s->getPictureName(), "turned.png");
}

TEST_F(SheetTest, FramesDrawInTheirOwnOrientation) {
    writeSheet();
    ASSERT_TRUE(director->getSpriteFrameCache().addSpriteFramesWithFile("sheet.plist"));
    auto plain = Sprite::createWithSpriteFrameName("plain.png");
    auto turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(plain && turned);
    plain->setScale(4);  // 64 x 64 around (100, 100)
    plain->setPosition(100, 100);
    turned->setScale(4);  // trimmed 8 x 16 at offset (2, -1): 32 x 64, centre (208, 196)
    turned->setPosition(200, 200);
    // The same trimmed and turned frame again, so the flip has to work together with both the turn
    // and the offset.
    auto upsideDown = Sprite::createWithSpriteFrameName("turned.png");
    upsideDown->setFlippedY(true);
    upsideDown->setScale(4);
    upsideDown->setPosition(400, 200);
    scene->addChild(plain.get());
    scene->addChild(turned.get());
    scene->addChild(upsideDown.get());
    auto f = render();
    // The sprite covers 68 to 132 both ways, so points 20 from its centre fall well inside one
    // quarter each.
    EXPECT_TRUE(near(f.at(80, 120), kRed));     // top-left
    EXPECT_TRUE(near(f.at(120, 120), kGreen));  // top-right
    EXPECT_TRUE(near(f.at(80, 80), kBlue));     // bottom-left
    EXPECT_TRUE(near(f.at(120, 80), kWhite));   // bottom-right
    EXPECT_TRUE(near(f.at(208, 215), kRed));    // upper half of the turned picture
    EXPECT_TRUE(near(f.at(208, 176), kBlue));   // lower half
    // The visible part starts at x 192, while the untrimmed sprite reaches out to 176. Drawing the
    // picture over the full size would colour this point.
    EXPECT_TRUE(near(f.at(188, 196), kBlack));  // left of the trimmed part: nothing
    EXPECT_TRUE(near(f.at(408, 215), kBlue));   // flipped: blue above
    EXPECT_TRUE(near(f.at(408, 176), kRed));
}

TEST_F(SheetTest, AFrameOutsideItsTextureIsSkippedAndTheRestLoads) {
    // The first frame would end at x 46 and y 26 in a texture of 32 x 16. The second has letters
    // where numbers belong.
    writeSheet(R"(
  <key>outside.png</key><dict>
    <key>frame</key><string>{{30,10},{16,16}}</string>
    <key>rotated</key><false/>
  </dict>
  <key>garbled.png</key><dict>
    <key>frame</key><string>{{a,b},{c,d}}</string>
  </dict>)");
    // Loading still counts as a success when single frames were skipped, so a caller learns about
    // them only from the log.
    ASSERT_TRUE(director->getSpriteFrameCache().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(director->getSpriteFrameCache().getSpriteFrameByName("plain.png"));
    EXPECT_FALSE(director->getSpriteFrameCache().getSpriteFrameByName("outside.png"));
    EXPECT_FALSE(director->getSpriteFrameCache().getSpriteFrameByName("garbled.png"));
    EXPECT_TRUE(logged("outside.png"));
    EXPECT_TRUE(logged("garbled.png"));
}

TEST_F(SheetTest, ASheetWithoutItsTextureLoadsNothing) {
    writeSheet();
    std::filesystem::remove(dir + "sheet.pvr.ccz");
    EXPECT_FALSE(director->getSpriteFrameCache().addSpriteFramesWithFile("sheet.plist"));
    // The texture is needed before any frame is kept, so a failed sheet leaves no frames without
    // pixels in the cache.
    EXPECT_EQ(director->getSpriteFrameCache().size(), 0u);
    EXPECT_TRUE(logged("sheet.pvr.ccz"));
}

// --- pictures decoded when first needed ---------------------------------------------------

// Stands in front of the real decoder and counts its decodes.
class CountingDecoder : public PictureDecoder {
public:
    std::optional<Image> decode(const std::string& bytes, std::string& error) const override {
        // Counted before the real decoder runs, so attempts that fail are counted too.
        ++decodes;
        return real_->decode(bytes, error);
    }
    // decode is const in the interface, so the counter has to be mutable.
    mutable int decodes = 0;

private:
    std::shared_ptr<const PictureDecoder> real_ = makeSdlPictureDecoder();
};

// Pixels no packer squeezes much, so a cut stream breaks off inside them.
Image noise(int w, int h) {
    Image img = Image::blank(w, h);
    // A fixed start gives the same pixels on every run, so where the stream is cut doesn't change
    // from run to run.
    uint32_t state = 12345;
    // The multiplication wraps, which is well defined for unsigned numbers. The byte comes from
    // bits 16 to 23, because the low bits of such a generator repeat after a short period.
    for (auto& byte : img.pixels) byte = uint8_t((state = state * 1103515245u + 12345u) >> 16);
    return img;
}

class LazyPictureTest : public SheetTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so the decoder is put into the director this test will use.
        SheetTest::SetUp();
        director->setPictureDecoder(decoder);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + name, std::ios::binary) << bytes;
    }
    // A line that names the picture twice still counts once.
    int linesNaming(const std::string& name) const {
        return int(std::count_if(logs.begin(), logs.end(),
                                 [&](const std::string& l) { return l.find(name) != std::string::npos; }));
    }
    // Shared with the director, so the test can read the count while the engine uses the decoder.
    // It is made with the fixture and is therefore ready when SetUp hands it over.
    std::shared_ptr<CountingDecoder> decoder = std::make_shared<CountingDecoder>();
};

TEST_F(LazyPictureTest, PicturesFromFilesAreDecodedWhenFirstDrawnToTheSamePixels) {
    auto& cache = director->getTextureCache();
    // Colour and alpha change from pixel to pixel, so swapped rows or columns or altered alpha
    // would show in the comparison. The largest values, 180, 200 and 64, fit in a byte.
    picture("a.png", 7, 5, [](int x, int y) { return Color4B(uint8_t(x * 30), uint8_t(y * 50), 90, uint8_t(40 + x * y)); });
    writeSheet();
    auto sprite = Sprite::create("a.png");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(director->getSpriteFrameCache().addSpriteFramesWithFile("sheet.plist"));
    auto framed = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_TRUE(framed);
    const Texture* file = sprite->getTexture();
    const Texture* sheet = framed->getTexture();
    // The sizes are already right here, although no pixels are held yet: they come from the
    // headers.
    EXPECT_EQ(file->getContentSize(), Size(7, 5));
    EXPECT_EQ(sheet->getContentSize(), Size(32, 16));
    EXPECT_FALSE(file->holdsPixels());
    EXPECT_FALSE(sheet->holdsPixels());
    EXPECT_EQ(decoder->decodes, 0);
    EXPECT_EQ(cache.bytes(), 0u);

    // Apart: a picture hidden under an opaque one is not read at all.
    sprite->setPosition(100, 100);
    framed->setPosition(300, 300);
    scene->addChild(sprite.get());
    scene->addChild(framed.get());
    render();
    render();
    // Both pictures were drawn, yet the count is 1: the sheet is unpacked without this decoder.
    // The second render adds nothing.
    EXPECT_EQ(decoder->decodes, 1) << "decoded once, when first drawn";
    EXPECT_TRUE(file->holdsPixels());
    EXPECT_TRUE(sheet->holdsPixels());
    // The file gives 35 pixels and the sheet 512, at 4 bytes each 2188. The sheet counts whole,
    // though only one of its frames is drawn.
    EXPECT_EQ(cache.bytes(), (7u * 5 + 32u * 16) * 4);

    std::string error;
    // A fresh decoder is used here, not the counting one, to have pixels decoded in one go to
    // compare with.
    auto eager = makeSdlPictureDecoder()->decode(*director->getFileUtils().getDataFromFile("a.png"), error);
    ASSERT_TRUE(eager) << error;
    EXPECT_EQ(file->getImage().pixels, eager->pixels);
    auto eagerSheet = decodePvrCcz(*director->getFileUtils().getDataFromFile("sheet.pvr.ccz"), error);
    ASSERT_TRUE(eagerSheet) << error;
    EXPECT_EQ(sheet->getImage().pixels, eagerSheet->pixels);
    EXPECT_TRUE(logs.empty());
}

TEST_F(LazyPictureTest, AHeaderThatCannotBeReadOrDeclaresTooMuchIsRefusedAtLoad) {
    std::string sheet = encodePvrCcz(quadrants(8, 8));
    std::string otherSheet = sheet;
    otherSheet[0] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The first 20 bytes of a PNG end after the width, so the height is missing. The cut sheet
    // keeps its 16 byte header and only 2 bytes of packed data. Both oversized pictures pass the
    // limit by a single pixel.
    const Case cases[] = {
        {"cut.png", picturebytes::realPng(8, 8).substr(0, 20), "cut.png"},
        {"huge.png", picturebytes::pngDeclaring(kMaxTextureSide + 1, 8), "picture too large"},
        {"other.pvr.ccz", otherSheet, "not a CCZ container"},
        {"wide.pvr.ccz", encodePvrCcz(Image::blank(kMaxTextureSide + 1, 1)), "implausible PVR texture size"},
        {"cut.pvr.ccz", sheet.substr(0, 18), "damaged zlib stream"},
    };
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        logs.clear();
        EXPECT_FALSE(director->getTextureCache().addImage(c.name)) << c.name;
        // One refusal gives exactly one line with the file's name, so the loader and its callers
        // don't both report it.
        EXPECT_EQ(linesNaming(c.name), 1) << c.name;
        EXPECT_TRUE(logged(c.says)) << c.name << " did not say " << c.says;
    }
    EXPECT_EQ(decoder->decodes, 1) << "only the PNG whose header libpng cannot read goes to the decoder";
}

TEST_F(LazyPictureTest, APictureWhoseBodyFailsWarnsOnceAndDrawsNothing) {
    const std::string png = picturebytes::realPng(40, 30);
    // Noise hardly packs, so cutting the sheet in half surely loses pixels and leaves the header
    // readable.
    const std::string sheet = encodePvrCcz(noise(40, 30));
    struct Case {
        const char* name;
        std::string bytes;
        bool removeAfterLoad;
    };
    // In each case the header is good and only the later decoding can fail. Removing gone.png
    // after it was loaded shows that the body is read from the file again at that point.
    const Case cases[] = {
        {"cut.png", png.substr(0, png.size() - 20), false},
        {"short.png", picturebytes::pngDeclaring(40, 30), false},
        {"cut.pvr.ccz", sheet.substr(0, sheet.size() / 2), false},
        {"gone.png", png, true},
    };
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        logs.clear();
        auto sprite = Sprite::create(c.name);
        ASSERT_TRUE(sprite) << c.name << " has a sound header";
        EXPECT_EQ(sprite->getContentSize(), Size(40, 30)) << c.name;
        if (c.removeAfterLoad) std::filesystem::remove(dir + c.name);
        // At four times its size the picture would cover 160 x 120 pixels around the middle of the
        // screen, so the probed point would surely be coloured if anything were drawn.
        sprite->setScale(4);
        sprite->setPosition(320, 568);
        scene->addChild(sprite.get());
        // Several frames are drawn because a failed picture is asked for in each of them; a
        // failure that wasn't remembered would add a line every time.
        for (int i = 0; i < 3; ++i) {
            auto f = render();
            EXPECT_TRUE(near(f.at(320, 568), kBlack)) << c.name << " draws nothing";
        }
        EXPECT_EQ(linesNaming(c.name), 1) << c.name << " warned once, not once a frame";
        EXPECT_TRUE(logged("picture cannot be loaded: " + std::string(c.name))) << c.name;
        EXPECT_FALSE(sprite->getTexture()->holdsPixels());
        EXPECT_EQ(director->getTextureCache().bytes(), 0u) << c.name;
        // Taken off the scene so that the next case is alone at the same spot.
        sprite->removeFromParent();
    }
}

// --- sprites on screen -------------------------------------------------------------------

TEST_F(PictureTest, SpritesDrawWithTransformTintAndOpacity) {
    plainPicture("white.png", 20, 10, kWhite);
    auto scaled = Sprite::create("white.png");
    scaled->setScale(2, 3);  // 40 x 30 around (100, 100)
    scaled->setPosition(100, 100);
    scaled->setColor(kRed);
    auto turned = Sprite::create("white.png");
    turned->setRotation(90);  // 10 wide, 20 high around (300, 100)
    turned->setPosition(300, 100);
    auto faded = Sprite::create("white.png");
    faded->setOpacity(128);
    faded->setPosition(500, 100);
    for (auto* s : {scaled.get(), turned.get(), faded.get()}) scene->addChild(s);
    auto f = render();
    // The scaled sprite covers x 80 to 120 and y 85 to 115. The first two points are just inside
    // and y 118 is just outside, so both scale factors are held to a few pixels.
    EXPECT_TRUE(near(f.at(82, 100), kRed));
    EXPECT_TRUE(near(f.at(100, 113), kRed));
    EXPECT_TRUE(near(f.at(100, 118), kBlack));
    // Turned, the sprite spans only x 295 to 305 but y 90 to 110. Unturned, it would fail both
    // points.
    EXPECT_TRUE(near(f.at(300, 108), kWhite));
    EXPECT_TRUE(near(f.at(308, 100), kBlack));
    // White at 128 of 255 over black gives 128; the tolerance of 3 leaves room for rounding.
    EXPECT_TRUE(near(f.at(500, 100), {128, 128, 128}, 3));
}

TEST_F(PictureTest, APlainRectangleSpriteIsItsColour) {
    auto panel = Sprite::createRect(Size(60, 40), kBlack, 200);
    panel->setPosition(100, 100);
    auto manual = Sprite::create();
    // With no picture, the rectangle alone sets the size, and the sprite is filled with its
    // colour.
    manual->setTextureRect(Rect(0, 0, 30, 30));
    manual->setColor({107, 75, 75});
    manual->setAnchorPoint({0, 0});
    manual->setPosition(300, 300);
    scene->addChild(panel.get());
    scene->addChild(manual.get());
    auto f = render({255, 255, 255, 255});
    // Black covers 200 of 255 parts, so 55 of the white behind it is left.
    EXPECT_TRUE(near(f.at(100, 100), {55, 55, 55}, 3));  // white under 200/255 black
    EXPECT_TRUE(near(f.at(315, 315), {107, 75, 75}));
    EXPECT_TRUE(near(f.at(335, 315), kWhite));
    EXPECT_EQ(manual->getContentSize(), Size(30, 30));
}

TEST_F(PictureTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30 x 30: a red 10-pixel frame around a green centre.
    picture("frame.png", 30, 30, [](int x, int y) {
        bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
        return rendertest::solid(edge ? kRed : kGreen);
    });
    // The second rectangle is the part that stretches; what lies around it, 10 pixels on each
    // side, forms the corners and edges.
    auto box = Scale9Sprite::create("frame.png", Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    ASSERT_TRUE(box);
    box->setContentSize(Size(200, 100));
    box->setAnchorPoint({0, 0});
    box->setPosition(100, 100);
    scene->addChild(box.get());
    auto f = render();
    EXPECT_TRUE(near(f.at(105, 150), kRed));    // left edge stays 10 wide
    // Stretched as a whole, the picture would show its column 2 here, since 15 x 30 / 200 = 2.25,
    // and that is red. Green proves that the edge kept its width.
    EXPECT_TRUE(near(f.at(115, 150), kGreen));  // centre starts right after
    EXPECT_TRUE(near(f.at(285, 150), kGreen));
    EXPECT_TRUE(near(f.at(295, 150), kRed));
    EXPECT_TRUE(near(f.at(200, 195), kRed));  // top edge
    EXPECT_TRUE(near(f.at(200, 185), kGreen));
    EXPECT_EQ(box->getPictureName(), "frame.png");
}

TEST_F(PictureTest, BarProgressRevealsAlongItsChangeRate) {
    plainPicture("bar.png", 100, 100, kWhite);
    struct Case {
        Vec2 rate;
        // The points lie 5 to either side of the 40 percent line, so a bar that is a little too
        // long or too short fails.
        Vec2 shown, hidden;  // points inside the 100 x 100 display at (0, 0)
    };
    // The rate picks the direction that shrinks: with (1, 0) the width follows the percentage and
    // the height stays full. The midpoint (0, 0) set below makes the bar grow from the left or the
    // bottom.
    const Case cases[] = {
        {{1, 0}, {35, 50}, {45, 50}},  // from the left
        {{0, 1}, {50, 35}, {50, 45}},  // from the bottom
    };
    for (const auto& c : cases) {
        // The bar of the case before would otherwise still show at the same place.
        scene->removeAllChildren();
        auto bar = ProgressTimer::create(Sprite::create("bar.png").get());
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(40);
        bar->setAnchorPoint({0, 0});
        bar->setPosition(200, 200);
        scene->addChild(bar.get());
        auto f = render();
        EXPECT_TRUE(near(f.at(200 + int(c.shown.x), 200 + int(c.shown.y)), kWhite)) << c.rate.x;
        EXPECT_TRUE(near(f.at(200 + int(c.hidden.x), 200 + int(c.hidden.y)), kBlack)) << c.rate.x;
    }
}

TEST_F(PictureTest, RadialProgressSweepsClockwiseFromTwelve) {
    plainPicture("ring.png", 100, 100, kWhite);
    // No type is set, so this also holds the default to be the radial one.
    auto dial = ProgressTimer::create(Sprite::create("ring.png").get());
    dial->setPercentage(40);  // from twelve o'clock clockwise through 144 degrees
    dial->setPosition(300, 300);
    scene->addChild(dial.get());
    auto f = render();
    EXPECT_TRUE(near(f.at(320, 340), kWhite));  // 27 degrees
    EXPECT_TRUE(near(f.at(340, 280), kWhite));  // 117 degrees
    // This is 9 degrees past the end of the sweep. Going anticlockwise, the sweep would cover the
    // two points on the left instead.
    EXPECT_TRUE(near(f.at(320, 260), kBlack));  // 153 degrees
    EXPECT_TRUE(near(f.at(290, 260), kBlack));  // lower left
    EXPECT_TRUE(near(f.at(280, 340), kBlack));  // upper left
}

TEST_F(PictureTest, ProgressActionsMoveThePercentage) {
    plainPicture("bar.png", 10, 10, kWhite);
    auto bar = ProgressTimer::create(Sprite::create("bar.png").get());
    bar->setPercentage(20);
    scene->addChild(bar.get());
    bar->runAction(ProgressTo::create(1, 70).get());
    frames(30);
    // Half of the second has passed, so 20 + 50 / 2 = 45. One frame moves the bar by about 0.83,
    // so the tolerance is less than a single frame.
    EXPECT_NEAR(bar->getPercentage(), 45, 0.5);
    frames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 70);
    // Starts from 100 whatever the bar shows at the time, here 70, and ends after 30 frames.
    bar->runAction(ProgressFromTo::create(0.5f, 100, 0).get());
    frames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
}

// --- frame animations ----------------------------------------------------------------------

TEST_F(PictureTest, AnimateShowsEachFrameForItsDelayAndCanRestore) {
    // The underscore keeps the fixture's frames() reachable, which is called further down.
    auto& frames_ = director->getSpriteFrameCache();
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        std::string n = "txt_" + std::to_string(i) + ".png";
        plainPicture(n, 4, 4, kWhite);
        auto t = director->getTextureCache().addImage(n);
        // The whole texture is registered as one frame under the file's name, so the sprite and
        // the animation can find it by that name.
        frames_.addSpriteFrame(SpriteFrame::create(t.get(), Rect(0, 0, 4, 4)).get(), n);
        names.push_back(n);
    }
    auto s = Sprite::createWithSpriteFrameName(names[0]);
    scene->addChild(s.get());
    auto anim = Animation::createWithSpriteFrameNames(names, 0.5f);
    s->runAction(RepeatForever::create(Animate::create(anim.get()).get()).get());
    std::vector<std::string> seen;
    // Each picture stays for 0.5 seconds, or 30 frames, and is read at the end of each such
    // stretch. At that moment the next one has just come up, so the list begins with txt_1, and
    // txt_0 follows txt_3 as the animation repeats.
    for (int i = 0; i < 5 * 30; ++i) {
        frame();
        if (i % 30 == 29) seen.push_back(s->getPictureName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"txt_1.png", "txt_2.png", "txt_3.png", "txt_0.png", "txt_1.png"}));

    // Two pictures of 0.1 seconds played twice take 0.4 seconds, or 24 frames. Frame 13 is at
    // about 0.22, in the first picture of the second loop, and frame 26 is past the end.
    auto once = Animation::createWithSpriteFrameNames({names[2], names[3]}, 0.1f, 2);
    once->setRestoreOriginalFrame(true);
    auto other = Sprite::createWithSpriteFrameName(names[0]);
    scene->addChild(other.get());
    other->runAction(Animate::create(once.get()).get());
    frames(13);
    EXPECT_EQ(other->getPictureName(), "txt_2.png");  // second loop
    frames(13);
    EXPECT_EQ(other->getPictureName(), "txt_0.png");  // restored when done
}

TEST_F(PictureTest, TheTreeDumpNamesPicturesAndTexts) {
    plainPicture("coin.png", 4, 4, kWhite);
    auto s = Sprite::create("coin.png");
    auto l = Label::createWithTTF("店铺上限", rendertest::kFont, 20);
    ASSERT_TRUE(l);
    scene->addChild(s.get());
    scene->addChild(l.get());
    std::string dump = dumpTree(scene.get());
    EXPECT_NE(dump.find("\"picture\":\"coin.png\""), std::string::npos);
    EXPECT_NE(dump.find("\"text\":\"店铺上限\""), std::string::npos);
}

}  // namespace

namespace {
TEST_F(SheetTest, MirroredSpritesShowTheirPictureMirrored) {
    writeSheet();
    ASSERT_TRUE(director->getSpriteFrameCache().addSpriteFramesWithFile("sheet.plist"));
    auto byFlip = Sprite::createWithSpriteFrameName("plain.png");
    byFlip->setFlippedX(true);
    auto byScale = Sprite::createWithSpriteFrameName("plain.png");
    auto upside = Sprite::createWithSpriteFrameName("plain.png");
    upside->setFlippedY(true);
    byFlip->setScale(4);
    // A negative scale has to mirror just as the flip does, so the loop below applies the same
    // checks to both sprites.
    byScale->setScale(-4, 4);
    upside->setScale(4);
    byFlip->setPosition(100, 100);
    byScale->setPosition(300, 100);
    upside->setPosition(500, 100);
    for (auto* s : {byFlip.get(), byScale.get(), upside.get()}) scene->addChild(s);
    auto f = render();
    for (int x : {100, 300}) {
        // The unmirrored picture has red at the top left and green at the top right; here they
        // have changed sides while the upper and lower halves stay.
        EXPECT_TRUE(near(f.at(x - 20, 120), kGreen)) << x;
        EXPECT_TRUE(near(f.at(x + 20, 120), kRed)) << x;
        EXPECT_TRUE(near(f.at(x - 20, 80), kWhite)) << x;
    }
    // Flipped upside down, the left side stays left, so blue rises to the top left and green sinks
    // to the bottom right.
    EXPECT_TRUE(near(f.at(480, 120), kBlue));
    EXPECT_TRUE(near(f.at(520, 80), kGreen));
}
}  // namespace
