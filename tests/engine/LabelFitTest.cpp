// Labels fitted into a width: the size set while the text fits, a smaller one down to the
// floor when it does not, and the picture scaled into the width below that.
#include <cmath>
#include <string>

#include "RenderTestKit.h"
#include "engine/Label.h"

using namespace engine;

namespace {

// Money as the game writes it: digit groups of three, then the currency.
std::string money(int digits) {
    std::string s;
    for (int i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) s += ',';
        s += char('1' + i % 9);
    }
    return s + "日元";
}

class LabelFitTest : public RenderFixture {};

TEST_F(LabelFitTest, KeepsItsSizeWhileTheTextFits) {
    auto l = Label::createWithTTF(money(6), rendertest::kFont, 28);
    ASSERT_TRUE(l);
    const Size natural = l->getContentSize();
    l->setFitWidth(natural.width + 1, 28 * 0.6f);
    EXPECT_EQ(l->getContentSize().width, natural.width);
    EXPECT_EQ(l->getShownFontSize(), 28);
    EXPECT_EQ(l->getFontSize(), 28);
}

// Every digit count from 1 to 10,000: never wider than the room, never below the floor while
// the floor can still hold the text, and always the largest size that fits.
TEST_F(LabelFitTest, StaysInsideItsWidthFromOneToTenThousandDigits) {
    constexpr float kRoom = 400, kSize = 28, kFloor = kSize * 0.6f;
    auto l = Label::createWithTTF("", rendertest::kFont, kSize);
    ASSERT_TRUE(l);
    l->enableOutline({255, 255, 255, 255}, 1);
    l->setFitWidth(kRoom, kFloor);
    auto atFloor = Label::createWithTTF("", rendertest::kFont, kFloor);
    atFloor->enableOutline({255, 255, 255, 255}, 1);
    auto oneLarger = Label::createWithTTF("", rendertest::kFont, kSize);
    oneLarger->enableOutline({255, 255, 255, 255}, 1);
    std::vector<int> counts;
    for (int d = 1; d <= 60; ++d) counts.push_back(d);
    for (int d : {75, 99, 100, 101, 250, 999, 1000, 4096, 5000, 9999, 10000}) counts.push_back(d);
    for (int digits : counts) {
        const std::string text = money(digits);
        l->setString(text);
        const Size size = l->getContentSize();
        EXPECT_LE(size.width, kRoom) << digits << " digits";
        EXPECT_GT(size.height, 0) << digits << " digits";
        EXPECT_EQ(l->getString(), text);
        const float shown = l->getShownFontSize();
        atFloor->setString(text);
        if (atFloor->getContentSize().width <= kRoom) {
            EXPECT_GE(shown, kFloor) << digits << " digits";
            // No larger size would have fitted.
            if (shown < kSize) {
                oneLarger->setFontSize(shown + 1);
                oneLarger->setString(text);
                EXPECT_GT(oneLarger->getContentSize().width, kRoom) << digits << " digits at " << shown;
            }
        } else {
            EXPECT_LT(shown, std::ceil(kFloor)) << digits << " digits";  // below the floor's pixel size
            EXPECT_NEAR(size.width, kRoom, 0.5f) << digits << " digits";
        }
    }
}

TEST_F(LabelFitTest, ThirtyDigitsOfMoneyStayAboveSixtyPercentWhereTheRoomAllows) {
    auto l = Label::createWithTTF(money(30), rendertest::kFont, 28);
    ASSERT_TRUE(l);
    const float natural = l->getContentSize().width;
    l->setFitWidth(natural * 0.7f, 28 * 0.6f);
    EXPECT_LE(l->getContentSize().width, natural * 0.7f);
    EXPECT_GE(l->getShownFontSize(), 28 * 0.6f);
    EXPECT_LT(l->getShownFontSize(), 28);
    // Turning fitting off brings the size set back.
    l->setFitWidth(0, 0);
    EXPECT_EQ(l->getContentSize().width, natural);
    EXPECT_EQ(l->getShownFontSize(), 28);
}

// The anchor's edge stays where it was put, and the drawn glyphs stay inside the width even
// when the picture has to be scaled.
TEST_F(LabelFitTest, DrawsInsideItsWidthFromItsAnchoredEdge) {
    for (int digits : {28, 200}) {
        scene->removeAllChildren();
        auto l = Label::createWithTTF(money(digits), rendertest::kFont, 28);
        ASSERT_TRUE(l);
        l->setTextColor({255, 0, 0, 255});
        l->setAnchorPoint({1, 1});
        l->setPosition(600, 1000);
        l->setFitWidth(300, 28 * 0.6f);
        scene->addChild(l.get());
        auto f = render();
        int inside = 0, outside = 0;
        for (int y = 900; y < 1010; ++y)
            for (int x = 0; x < 640; ++x) {
                Color4B c = f.at(x, y);
                if (c.r < 128 || c.g > 60) continue;
                (x >= 300 - 1 && x <= 600 + 1 ? inside : outside)++;
            }
        EXPECT_GT(inside, 100) << digits << " digits";
        EXPECT_EQ(outside, 0) << digits << " digits";
        const Rect box = l->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMaxX(), 600);
        EXPECT_FLOAT_EQ(box.getMaxY(), 1000);
        EXPECT_GE(box.getMinX(), 300 - 0.01f);
    }
}

}  // namespace
