// Text: line breaking, TTF labels (wrapping, outline, re-rendering only on change),
// system-font and character-map labels.
#include "RenderTestKit.h"
#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/TextLayout.h"

using namespace engine;
using rendertest::near;

namespace {

// Every character one unit wide, so widths are character counts.
int charCount(const std::string& s) { return int(splitUtf8(s).size()); }

// One text, the width limit in characters (0 for none) and the lines expected from it.
struct BreakCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
};

TEST(TextLayoutTest, BreaksBetweenWordsAndBetweenChineseCharacters) {
    const BreakCase cases[] = {
        {"short", 10, {"short"}},
        {"no limit at all here", 0, {"no limit at all here"}},
        {"two words", 5, {"two", "words"}},
        {"大家最喜欢的优惠券", 4, {"大家最喜", "欢的优", "惠券"}},
        {"现在的所持数:3个", 6, {"现在的所持", "数:3个"}},  // the colon may not begin a line
        {" 一定时间内", 3, {" 一定", "时间内"}},  // a leading space stays
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word wider than the line
        {"line one\nline two", 20, {"line one", "line two"}},
        {"ab  cd", 3, {"ab", "cd"}},  // spaces at a break go
        {"", 5, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(breakLines(c.text, c.width, charCount), c.lines) << c.text;
}

// English breaks at spaces and after the hyphen of a hyphenated word, never between letters;
// a hyphen that does not join two letters, or one beside Chinese, is no place to break.
TEST(TextLayoutTest, EnglishBreaksAtSpacesAndHyphens) {
    const BreakCase cases[] = {
        {"light-hearted game", 10, {"light-", "hearted", "game"}},
        {"a well-known shop", 12, {"a well-known", "shop"}},
        {"a well-known shop", 8, {"a well-", "known", "shop"}},
        {"Per head / 39240 yen", 12, {"Per head /", "39240 yen"}},
        {"(Aaaaaaaaah…) (inner voice)", 14, {"(Aaaaaaaaah…)", "(inner voice)"}},
        {"10-20 yen", 4, {"10-", "20", "yen"}},   // no letters: the word is cut where it must be
        {"投诉-工地大叔", 4, {"投诉-工", "地大叔"}},  // as before: Chinese breaks between characters
    };
    for (const auto& c : cases) EXPECT_EQ(breakLines(c.text, c.width, charCount), c.lines) << c.text;
}

// Chinese typesetting: closing punctuation never begins a line and opening punctuation never
// ends one; the character before a closing mark moves down with it, and a line ends at the
// pause rather than one character later.
TEST(TextLayoutTest, KeepsPunctuationWithItsCharacter) {
    const BreakCase cases[] = {
        {"做出的个数很多。", 7, {"做出的个数", "很多。"}},
        {"大家好。谢谢", 3, {"大家", "好。", "谢谢"}},
        {"一二三，四", 3, {"一二", "三，四"}},
        {"好累、好困", 2, {"好", "累、", "好困"}},
        {"真的吗？！好", 3, {"真的", "吗？！", "好"}},
        {"干劲没了……", 4, {"干劲没", "了……"}},
        {"一二三（四）", 4, {"一二三", "（四）"}},
        {"他说：「好！」再见", 5, {"他说：", "「好！」", "再见"}},
        {"他说“好”", 3, {"他说", "“好”"}},
        {"《牛肉饭》开张", 4, {"《牛肉", "饭》开张"}},
        {"hello, world", 6, {"hello,", "world"}},
    };
    for (const auto& c : cases) EXPECT_EQ(breakLines(c.text, c.width, charCount), c.lines) << c.text;
}

// Among the ways with the fewest lines: a break at a pause rather than inside a run of
// characters, a number with its measure word or unit, no stray fragment left on the last line.
TEST(TextLayoutTest, PrefersBreaksThatReadWell) {
    const BreakCase cases[] = {
        {"点击左下的「菜单」打开菜单面板", 10, {"点击左下的「菜单」", "打开菜单面板"}},
        {"每洗30个，就会有一位新顾客", 5, {"每洗", "30个，", "就会有一位", "新顾客"}},
        {"金额10日元", 5, {"金额", "10日元"}},
        {"洗盘子。每洗30个，就会", 8, {"洗盘子。", "每洗30个，就会"}},  // not "…每洗" / "30个…"
        {"开发第一道菜「牛肉饭」吧！", 10, {"开发第一道菜", "「牛肉饭」吧！"}},
        {"一二三四五六七八九十吧！", 10, {"一二三四五六七八九", "十吧！"}},
        {"一定时间内大幅加快顾客的出现", 11, {"一定时间内大幅加快顾客", "的出现"}},  // three are no stray
        {"one two three four", 9, {"one two", "three", "four"}},
    };
    for (const auto& c : cases) EXPECT_EQ(breakLines(c.text, c.width, charCount), c.lines) << c.text;
}

// A long paragraph is broken greedily, still by the punctuation rules.
TEST(TextLayoutTest, LongParagraphsBreakGreedily) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "大家好。";
    const auto lines = breakLines(text, 10, charCount);
    ASSERT_EQ(lines.size(), 40u);
    for (const auto& line : lines) {
        EXPECT_LE(charCount(line), 10);
        EXPECT_NE(splitUtf8(line).front(), "。");
    }
    const std::string digits(10000, '7');
    EXPECT_EQ(breakLines(digits, 30, charCount).size(), 334u);
}

TEST(TextLayoutTest, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is split because b is a hex digit and would be read as part of the escape.
    EXPECT_EQ(splitUtf8("a\xff" "b"), (std::vector<std::string>{"a", "\xEF\xBF\xBD", "b"}));
    // A three-byte character cut after two bytes gives one replacement for each byte, not one for
    // the whole.
    EXPECT_EQ(splitUtf8("\xe5\xa4"), (std::vector<std::string>{"\xEF\xBF\xBD", "\xEF\xBF\xBD"}));
}

class LabelTest : public RenderFixture {};

TEST_F(LabelTest, ChineseWrapsInsideTheLineWidth) {
    auto l = Label::createWithTTF("再稍微增加可以点的菜品或许就会到店里来了！", rendertest::kFont, 30, 300);
    ASSERT_TRUE(l);
    // A wrapped label reports the width it was given; without one, as below, it is as wide as its
    // text.
    EXPECT_EQ(l->getContentSize().width, 300);
    EXPECT_EQ(l->getLineCount(), 3u);  // 21 characters of 30 px, ten to a line
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto oneLine = Label::createWithTTF("再稍微增加", rendertest::kFont, 30);
    EXPECT_EQ(oneLine->getLineCount(), 1u);
    EXPECT_NEAR(oneLine->getContentSize().width, 150, 4);
}

TEST_F(LabelTest, ReRendersOnlyWhenSomethingShownChanges) {
    auto l = Label::createWithTTF("店铺上限 3/20人", rendertest::kFont, 20);
    ASSERT_TRUE(l);
    scene->addChild(l.get());
    render();
    render();
    // Two draws, one rendering: the picture is kept between frames.
    EXPECT_EQ(l->getRenderCount(), 1);
    l->setString("店铺上限 3/20人");  // the same text
    // Position and opacity apply when the finished picture is drawn, so they need no new one.
    l->setPosition(100, 100);
    l->setOpacity(100);
    render();
    EXPECT_EQ(l->getRenderCount(), 1);
    l->setString("店铺上限 4/20人");
    render();
    EXPECT_EQ(l->getRenderCount(), 2);
    // An outline changes the picture itself, so it counts like a new text.
    l->enableOutline({128, 128, 128, 255}, 1);
    render();
    EXPECT_EQ(l->getRenderCount(), 3);
    l->setString("a");
    l->setString("b");  // two changes between frames: one picture
    render();
    EXPECT_EQ(l->getRenderCount(), 4);
}

TEST_F(LabelTest, TextAndOutlineDrawInTheirColours) {
    auto l = Label::createWithTTF("口", rendertest::kFont, 80);
    ASSERT_TRUE(l);
    l->setTextColor({255, 0, 0, 255});
    l->enableOutline({0, 255, 0, 255}, 3);
    l->setPosition(320, 568);
    scene->addChild(l.get());
    auto f = render();
    int red = 0, green = 0;
    for (int y = 500; y < 640; ++y)
        for (int x = 250; x < 390; ++x) {
            Color4B c = f.at(x, y);
            // Strict thresholds count only clear red or clear green and leave out the blended
            // pixels where text and outline meet.
            if (c.r > 200 && c.g < 60) ++red;
            if (c.g > 200 && c.r < 60) ++green;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 200);
    auto plain = Label::createWithTTF("口", rendertest::kFont, 80);
    // An outline of 3 widens the label on both sides, hence 6.
    EXPECT_EQ(l->getContentSize().width, plain->getContentSize().width + 6);
}

TEST_F(LabelTest, AlignmentPlacesShortLinesInsideTheWidth) {
    struct Case {
        TextHAlignment align;
        int litFrom, litTo;  // columns (from the label's left) that hold ink
    };
    // Two characters of 30 take up 60 of the 300 columns: 0 to 60 when aligned left, 240 to 300
    // when aligned right.
    const Case cases[] = {{TextHAlignment::Left, 0, 60}, {TextHAlignment::Right, 240, 300}};
    for (const auto& c : cases) {
        // Removes the label of the previous case, whose ink would count as outside.
        scene->removeAllChildren();
        auto l = Label::createWithTTF("口口", rendertest::kFont, 30, 300, c.align);
        // With the anchor in the lower left corner, label column x is frame column 100 + x.
        l->setAnchorPoint({0, 0});
        l->setPosition(100, 100);
        scene->addChild(l.get());
        auto f = render();
        int inside = 0, outside = 0;
        for (int x = 0; x < 300; ++x)
            for (int y = 100; y < 100 + int(l->getContentSize().height); ++y) {
                // The text is light on a black frame, so one channel is enough to detect ink.
                bool ink = f.at(100 + x, y).r > 128;
                (x >= c.litFrom && x < c.litTo ? inside : outside) += ink;
            }
        EXPECT_GT(inside, 50);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(LabelTest, SystemFontAndAMissingFontFallBackToTheGameFont) {
    auto sys = Label::createWithSystemFont("剩余", "Arial", 36);
    ASSERT_TRUE(sys);
    EXPECT_EQ(sys->getFontFile(), rendertest::kFont);
    EXPECT_GT(sys->getContentSize().width, 60);
    // The system font call also accepts a font file of the game in place of a family name.
    auto byFile = Label::createWithSystemFont("_menu", rendertest::kFont, 50);
    EXPECT_EQ(byFile->getFontFile(), rendertest::kFont);
    auto missing = Label::createWithTTF("秒", "fonts/none.ttf", 26);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(logged("fonts/none.ttf"));
    EXPECT_GT(missing->getContentSize().width, 0);
}

TEST_F(LabelTest, WithoutAnyFontALabelKeepsItsTextAndDrawsNothing) {
    // Makes the fallback font missing too; otherwise the label below would draw with it.
    director->getFontCache().setSystemFontFile("fonts/also-missing.ttf");
    auto l = Label::createWithTTF("金额", "fonts/none.ttf", 26);
    ASSERT_TRUE(l);  // callers add labels without checks
    EXPECT_EQ(l->getString(), "金额");
    l->enableOutline(Color4B(Color3B::black()), 1);
    scene->addChild(l.get());
    // Drawing a label that has no font must simply get through.
    render();
    EXPECT_TRUE(logged("no font for label"));
}

TEST_F(LabelTest, CharacterMapDrawsFixedCellsFromTheFirstCharacter) {
    // Ten cells of 8 x 10: digit d is grey level 20 * (d + 1).
    picture("digits.png", 80, 10, [](int x, int) {
        // Each cell has its own grey, from 20 for digit 0 to 200 for digit 9, so one pixel tells
        // which digit was drawn.
        uint8_t v = uint8_t(20 * (x / 8 + 1));
        return Color4B(v, v, v, 255);
    });
    auto l = Label::createWithCharMap("digits.png", 8, 10, '0');
    ASSERT_TRUE(l);
    l->setString("907");
    // Three cells of 8 by 10.
    EXPECT_EQ(l->getContentSize(), Size(24, 10));
    l->setAnchorPoint({0, 0});
    l->setPosition(10, 10);
    scene->addChild(l.get());
    auto f = render();
    // Samples the middle of each cell: the label starts at x = 10, so the centres are 14, 22 and
    // 30. Digits 9, 0 and 7 give 200, 20 and 160.
    EXPECT_TRUE(near(f.at(14, 15), {200, 200, 200}, 2));
    EXPECT_TRUE(near(f.at(22, 15), {20, 20, 20}, 2));
    EXPECT_TRUE(near(f.at(30, 15), {160, 160, 160}, 2));
    EXPECT_EQ(l->getPictureName(), "digits.png");
}

}  // namespace
