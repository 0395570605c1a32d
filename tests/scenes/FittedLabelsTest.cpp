// The amounts that grow without bound, from 1 to 10,000 digits, on the three screens that
// show them: the money on the shop floor, the totals of the statistics screen and the deposit
// on the girl screen. Each stays inside its room, clear of every label and button beside it,
// shows every digit as the game formats it, and keeps at least 60 % of its size up to 30
// digits.
#include <string>
#include <vector>

#include "DataManager.h"
#include "Detail.h"
#include "Game.h"
#include "Girl.h"
#include "LabelFit.h"
#include "Money.h"
#include "GameSingletons.h"
#include "SceneFixture.h"
#include "engine/Label.h"
#include "engine/RecordingAudio.h"
#include "engine/SpriteFrameCache.h"

namespace {

const std::vector<int>& digitCounts() {
    static const std::vector<int> counts = [] {
        std::vector<int> c;
        for (int d = 1; d <= 32; ++d) c.push_back(d);
        for (int d : {40, 64, 100, 500, 1000, 5000, 10000}) c.push_back(d);
        return c;
    }();
    return counts;
}

// The widest amount of a digit count: all eights.
std::string amount(int digits) { return std::string(static_cast<size_t>(digits), '8'); }

// The amount a label shows, digit grouping and currency taken off.
std::string digitsOf(std::string text) {
    const std::string currency = "日元";
    if (text.size() >= currency.size() && text.compare(text.size() - currency.size(), currency.size(), currency) == 0)
        text.resize(text.size() - currency.size());
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    return digits;
}

// Overlap of more than a hairline: labels that only touch at an edge are clear of each other.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0.5f && h > 0.5f;
}

class FittedLabelsTest : public SceneFixture {
protected:
    void TearDown() override {
        if (host && scene()) scene()->removeAllChildren();
        SceneFixture::TearDown();
    }

    void launchWith(engine::ValueMap save, SceneFactory factory) {
        save["_tutorialState"] = 48;
        save["_startNum"] = 1;
        save["_spStartNum"] = 1;
        save["_lastSpawnTime"] = kMorning;
        save["_lastClaimTime"] = kMorning;
        if (!save.count("_coinNum")) save["_coinNum"] = std::string("1");
        if (!save.count("_deposit")) save["_deposit"] = std::string("1");
        writeSave(save);
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        launchScene([factory] {
            engine::Director::getInstance()->getSpriteFrameCache().addSpriteFramesWithFile("base0.plist");
            return factory();
        });
        host->frames(1);
    }

    // Everything about one fitted label at one digit count; `room` is where it may lie.
    void expectFits(const engine::Label* label, int digits, const engine::Rect& room,
                    const std::vector<const engine::Node*>& neighbours, const std::string& where) {
        ASSERT_NE(label, nullptr) << where;
        const std::string context = where + ", " + std::to_string(digits) + " digits";
        EXPECT_EQ(digitsOf(label->getString()), amount(digits)) << context;
        const engine::Rect box = engine::worldRect(label);
        EXPECT_GE(box.getMinX(), room.getMinX() - 0.01f) << context;
        EXPECT_LE(box.getMaxX(), room.getMaxX() + 0.01f) << context;
        EXPECT_GE(box.getMinX(), 0) << context;
        EXPECT_LE(box.getMaxX(), 640) << context;
        for (const engine::Node* n : neighbours) EXPECT_FALSE(overlaps(box, engine::worldRect(n))) << context << " and " << n->typeName() << " #" << n->getTag();
        if (digits <= 30) {
            EXPECT_GE(label->getShownFontSize(), label->getFontSize() * kSmallestFitShare) << context;
        }
    }
};

TEST_F(FittedLabelsTest, TheShopFloorsMoneyStaysClearOfTheDailyPropAndTheHeaderLabels) {
    launchWith({}, [this] { return GameScreen::createScene<Game>(router()); });
    auto* data = DataManager::getInstance();
    const engine::Node* prop = find({Game::kTagPropButton});
    const engine::Node* count = find({Game::kTagCustomerCount});
    const engine::Node* price = find({Game::kTagUnitPrice});
    ASSERT_TRUE(prop && count && price);
    const engine::Rect room(engine::worldRect(prop).getMaxX(), 0, 620 - engine::worldRect(prop).getMaxX(), 1136);
    for (int digits : digitCounts()) {
        data->subCoinNum(data->getCoinNum() - Money(amount(digits)));
        host->frames(1);
        expectFits(dynamic_cast<engine::Label*>(find({Game::kTagMoney})), digits, room, {prop, count, price}, "shop floor");
    }
}

TEST_F(FittedLabelsTest, TheGirlScreensDepositStaysOnItsPanelBesideItsCaption) {
    launchWith({}, [this] { return GameScreen::createScene<Girl>(router()); });
    auto* data = DataManager::getInstance();
    auto* girl = dynamic_cast<Girl*>(layer());
    const engine::Node* panel = find({Girl::kTagMoneyPanel});
    ASSERT_TRUE(girl && panel);
    std::vector<const engine::Node*> neighbours;
    for (int tag : {Girl::kTagName, Girl::kTagIntimacy, Girl::kTagIntimacyCaption})
        if (const engine::Node* n = find({tag})) neighbours.push_back(n);
    if (const engine::Node* book = find({Girl::kTagBookButton}); book && book->getChildrenCount())
        neighbours.push_back(book->getChildren().front().get());  // the menu's one item
    // The panel's own caption (存款) stands in its left end.
    engine::Rect room = engine::worldRect(panel);
    room.origin.x += 66;
    room.size.width -= 66;
    for (int digits : digitCounts()) {
        data->subDeposit(data->getDeposit() - Money(amount(digits)));
        girl->showDeposit();
        expectFits(dynamic_cast<engine::Label*>(find({Girl::kTagDeposit})), digits, room, neighbours, "girl screen");
    }
}

// The statistics screen reads its totals once, so each count is a screen of its own.
TEST_F(FittedLabelsTest, TheStatisticsTotalsStayInsideThePanelAndClearOfTheirCaptions) {
    for (int digits : digitCounts()) {
        const std::string big = amount(digits);
        launchWith({{"_maxCoinNum", big}, {"_totalCoinNum", big}, {"_totalSalary", big}},
                   [this] { return GameScreen::createScene<Detail>(router()); });
        const engine::Node* panel = find({Detail::kTagPanel});
        ASSERT_NE(panel, nullptr);
        std::vector<const engine::Label*> captions, values;
        for (const auto& child : panel->getChildren())
            if (auto* l = dynamic_cast<const engine::Label*>(child.get()); l && l->getString() != "状态")
                (l->getAnchorPoint().x == 1 ? values : captions).push_back(l);
        ASSERT_EQ(values.size(), 6u);
        ASSERT_EQ(captions.size(), 6u);
        for (int row : {2, 3, 4}) {
            std::vector<const engine::Node*> others(captions.begin(), captions.end());
            for (const auto* v : values)
                if (v != values[static_cast<size_t>(row)]) others.push_back(v);
            expectFits(values[static_cast<size_t>(row)], digits, engine::worldRect(panel), others,
                       "statistics row " + std::to_string(row));
        }
        scene()->removeAllChildren();
        host.reset();
        app.reset();
        engine::Director::resetInstance();
        resetGameSingletons();
    }
}

}  // namespace
