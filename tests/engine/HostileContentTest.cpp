// Content from outside held to bounds: text pictures of any size of text, pictures that
// declare huge sizes, and bytes that are not UTF-8 on their way to JSON or the host.
#include <picojson.h>

#include <string>
#include "PictureBytes.h"
#include "RenderTestKit.h"
#include "engine/Label.h"
#include "engine/TextureCache.h"
#include "engine/TreeDump.h"
#include "engine/Utf8.h"

using namespace engine;
using picturebytes::pngDeclaring;
using picturebytes::realPng;

namespace {

// With the area limit below, a picture at the full 4096 width can be at most 1024 high.
constexpr int kSurfaceSide = 4096;
constexpr int kSurfacePixels = 4096 * 1024;

// Every line ends in a newline, the last one included, and the number in it makes each line
// different.
std::string manyLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "第" + std::to_string(i) + "行\n";
    return text;
}

class LabelBoundTest : public RenderFixture {
protected:
    // Counts over everything logged since logs was last cleared, so a caller that wants one
    // label's lines has to clear first.
    int clipLines() const {
        int n = 0;
        for (const auto& l : logs) n += l.find("is drawn as its top left") != std::string::npos;
        return n;
    }
};

TEST_F(LabelBoundTest, HugeTextDrawsItsTopLeftInABoundedPictureAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::string text;
        float lineWidth;
    };
    // The cases go past the bounds by height, by width and by both, since a limit on one side
    // alone would pass some of them.
    const Case cases[] = {
        {"twenty thousand lines", manyLines(20000), 450},
        {"one line of 100,000 characters", std::string(100000, 'W'), 0},
        {"both", manyLines(3000) + std::string(50000, 'W'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        auto label = Label::createWithTTF(c.text, rendertest::kFont, 36, c.lineWidth);
        ASSERT_TRUE(label);
        Texture* t = label->getTexture();
        ASSERT_TRUE(t);
        EXPECT_LE(t->getPixelsWide(), kSurfaceSide);
        EXPECT_LE(t->getPixelsHigh(), kSurfaceSide);
        // The checks above don't stop the test when they fail, so the product is widened to 64
        // bits to stay right even for sides far beyond the bound.
        EXPECT_LE(int64_t(t->getPixelsWide()) * t->getPixelsHigh(), kSurfacePixels);
        // The layout keeps the whole text; only the picture is bounded.
        EXPECT_GT(label->getContentSize().width * label->getContentSize().height, float(kSurfacePixels));
        EXPECT_EQ(clipLines(), 1);
        // The longer text calls for a new picture, and getTexture asks for it. The logs are not
        // cleared in between, so a second notice would make the count 2.
        label->setString(c.text + "x");
        label->getTexture();
        EXPECT_EQ(clipLines(), 1) << "said once per label";
    }
}

TEST_F(LabelBoundTest, ABoundedLabelShowsItsFirstLineAtItsTop) {
    auto label = Label::createWithTTF(manyLines(20000), rendertest::kFont, 36, 450);
    ASSERT_TRUE(label);
    // Anchor (0, 1) at height 1136 pins the label's top left corner to that of the screen, and the
    // rest of the text hangs far below the visible part.
    label->setAnchorPoint({0, 1});
    label->setPosition(0, 1136);
    scene->addChild(label.get());
    auto frame = render();
    bool inked = false;
    // Where the strokes fall depends on the font, so one bright pixel within the top 40 rows and
    // first 200 columns is enough, and the search stops there.
    for (int y = 1136 - 40; y < 1136 && !inked; ++y)
        for (int x = 0; x < 200 && !inked; ++x) inked = frame.at(x, y).r > 128;
    EXPECT_TRUE(inked) << "the first line is drawn at the top of the screen";
}

TEST_F(LabelBoundTest, AnOrdinaryLabelIsDrawnWholeWithoutALogLine) {
    auto label = Label::createWithTTF(manyLines(5), rendertest::kFont, 36, 450);
    ASSERT_TRUE(label);
    Texture* t = label->getTexture();
    ASSERT_TRUE(t);
    // A fractional layout height takes one more pixel row: 180.2 would need 181.
    EXPECT_EQ(t->getPixelsHigh(), int(std::ceil(label->getContentSize().height)));
    EXPECT_EQ(clipLines(), 0);
}

// --- UTF-8 -----------------------------------------------------------------------------

TEST(Utf8Test, StrictValidationAndRepair) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string text;
        bool valid, hostSafe;
        std::string repaired;
    };
    // Repair puts one U+FFFD for each bad byte, not one per broken sequence, so the two bytes of a
    // cut character give two. NUL is valid UTF-8 and survives repair, yet is not host safe. Its
    // case passes the length 3, because a plain literal would end at the "a". "\xff" "b" is split
    // because b is a hex digit and would join the escape.
    const Case cases[] = {
        {"ascii", "plain", true, true, "plain"},
        {"chinese and an emoji", "牛丼\xF0\x9F\x8D\x9A", true, true, "牛丼\xF0\x9F\x8D\x9A"},
        {"empty", "", true, true, ""},
        {"NUL", std::string("a\0b", 3), true, false, std::string("a\0b", 3)},
        {"stray byte", "a\xff" "b", false, false, "a" + fffd + "b"},
        {"overlong slash", "\xC0\xAF", false, false, fffd + fffd},
        {"overlong three bytes", "\xE0\x80\xAF", false, false, fffd + fffd + fffd},
        {"surrogate", "\xED\xA0\x80", false, false, fffd + fffd + fffd},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, false, fffd + fffd + fffd + fffd},
        {"cut short", "牛\xE4\xB8", false, false, "牛" + fffd + fffd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.name;
        EXPECT_EQ(isHostSafeText(c.text), c.hostSafe) << c.name;
        EXPECT_EQ(toValidUtf8(c.text), c.repaired) << c.name;
        EXPECT_TRUE(isValidUtf8(toValidUtf8(c.text))) << c.name;
    }
}

TEST_F(LabelBoundTest, TheTreeDumpIsValidJsonInUtf8ForLabelsOfRawBytes) {
    // The literal breaks before "end" because e is a hex digit and would be read as part of \x80.
    auto label = Label::createWithTTF("钱\xff\xC0\x80\xED\xA0\x80" "end", rendertest::kFont, 20);
    ASSERT_TRUE(label);
    label->setName("name\xfe");
    scene->addChild(label.get());
    std::string dump = dumpTree(scene.get());
    // picojson checks the grammar but lets odd bytes in strings through, so the encoding needs a
    // check of its own.
    EXPECT_TRUE(isValidUtf8(dump));
    picojson::value parsed;
    // parse returns its error message, and an empty one means success.
    EXPECT_EQ(picojson::parse(parsed, dump), "");
    EXPECT_NE(dump.find("钱\xEF\xBF\xBD"), std::string::npos);
    EXPECT_NE(dump.find("end"), std::string::npos);
    EXPECT_NE(dump.find("name\xEF\xBF\xBD"), std::string::npos);
}

// --- pictures from outside ---------------------------------------------------------------

TEST(PictureProbeTest, ReadsTheSizeFromTheHeaderAndRefusesWhatCannotBeShown) {
    const std::string small = realPng(3, 2);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int width, height;
        const char* errorContains;
    };
    // Width and height are reported even for a refused picture once its header was read, so the
    // cut one still gives 3 x 2. The last case begins with a good picture, which leaves its length
    // as the only ground for refusal, and its size stays 0 x 0.
    const Case cases[] = {
        {"a real picture", small, true, 3, 2, ""},
        {"the largest side allowed", realPng(4096, 1), true, 4096, 1, ""},
        {"declares 20000 x 20000", pngDeclaring(20000, 20000), false, 20000, 20000, "beyond 4096"},
        {"one pixel too wide", realPng(4097, 1), false, 4097, 1, "beyond 4096"},
        {"cut short", small.substr(0, small.size() - 20), false, 3, 2, "broken"},
        {"not a picture", "GIF89a and more", false, 0, 0, "not a PNG"},
        {"nothing", "", false, 0, 0, "not a PNG"},
        {"more than 16 MiB", small + std::string(16 * 1024 * 1024, '\0'), false, 0, 0, "larger than"},
    };
    for (const auto& c : cases) {
        PictureInfo info = TextureCache::probePicture(c.bytes);
        EXPECT_EQ(info.ok, c.ok) << c.name << ": " << info.error;
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
        // Searching for an empty string succeeds at position 0, so the accepted cases put no
        // demand on the error text.
        EXPECT_NE(info.error.find(c.errorContains), std::string::npos) << c.name << ": " << info.error;
    }
}

}  // namespace
