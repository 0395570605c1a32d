// The statistics screen: its six rows for a new game and for large totals, where they stand,
// and the way back.
#include <map>

#include "Detail.h"
#include "Game.h"
#include "HistoryFixture.h"

namespace {
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Opens the statistics screen on a chosen save and reads its labels back off the panel, so the
// tests compare what the player sees instead of the stored numbers. launchDetail() has to come
// first, because panel(), rows() and values() look into the scene it opened. rows() rebuilds the
// table from where the labels stand, and values() keeps the right-hand column of it.
class StatisticsTest : public HistoryFixture {
protected:
    void launchDetail(const engine::ValueMap& save = finishedTutorialSave()) { launch([this] { return GameScreen::createScene<Detail>(router()); }, save); }
    engine::Node* panel() const { return find({Detail::kTagPanel}); }
    // The panel's labels by row from the top, caption and value: each row's labels share a y.
    std::vector<std::pair<std::string, std::string>> rows() const {
        // Descending keys put the greatest y, the top row, first. Float keys group exact matches
        // only, so a caption and its value need the very same y or the row drops out below.
        std::map<float, std::vector<engine::Label*>, std::greater<>> byY;
        for (auto* label : childrenOf<engine::Label>(panel())) byY[label->getPositionY()].push_back(label);
        std::vector<std::pair<std::string, std::string>> found;
        for (auto& [y, labels] : byY) {
            if (labels.size() != 2) continue;  // the title stands alone
            // A caption is anchored at its left edge (x 0) and a value at its right, so the anchor
            // tells them apart whichever was added first.
            auto* caption = labels[0]->getAnchorPoint().x == 0 ? labels[0] : labels[1];
            auto* value = caption == labels[0] ? labels[1] : labels[0];
            found.emplace_back(caption->getString(), value->getString());
        }
        return found;
    }
    std::vector<std::string> values() const {
        std::vector<std::string> v;
        for (const auto& [caption, value] : rows()) v.push_back(value);
        return v;
    }
};

TEST_F(StatisticsTest, ANewGameShowsZeroTotalsAndTheEpochsLocalDate) {
    launchDetail();
    EXPECT_THAT(rows(), ElementsAre(std::pair<std::string, std::string>{"接待的客人", "0人"},
                                    std::pair<std::string, std::string>{"遭遇的投诉数", "0次"},
                                    std::pair<std::string, std::string>{"店铺最高营业额", "0日元"},
                                    std::pair<std::string, std::string>{"店铺累计营业额", "0日元"},
                                    std::pair<std::string, std::string>{"合计工资", "0日元"},
                                    std::pair<std::string, std::string>{"打工开始时间", "1970/01/01"}));
    EXPECT_EQ(audio().currentMusic(), "bgm_se/main.mp3");
    EXPECT_THAT(missedLookups(), IsEmpty());
}

TEST_F(StatisticsTest, TheStartDateIsTheDayTheFirstStoryWasShown) {
    // The dates differ so that the result shows its source: the first entry gives 2026/01/05, the
    // second lies three days later, and a _startDate of 1000 falls near the epoch.
    std::vector<int64_t> dates(25, 0);
    dates[0] = kMorning;
    dates[1] = kMorning + 86400 * 3;
    launchDetail(saveWith({{"_showStoryDate", array(dates)}, {"_startDate", int64_t{1000}}}));
    EXPECT_EQ(values().back(), "2026/01/05");
}

TEST_F(StatisticsTest, LargeTotalsAreShownInFullWithGrouping) {
    // Visitors are summed over the whole array: 1234567 + 1000 = 1,235,567. The 22- and 30-digit
    // totals below exceed 64 bits, so the save holds them as strings.
    std::vector<int> visits(30, 0);
    visits[0] = 1234567;
    visits[5] = 1000;
    launchDetail(saveWith({
        {"_totalCustomerNums", array(visits)},
        {"_totalClaimNum", 98765},
        {"_maxCoinNum", std::string("123456789012345678901234567890")},
        {"_totalCoinNum", std::string("9999999999999999999999")},
        {"_totalSalary", std::string("1000000")},
    }));
    EXPECT_THAT(values(), ElementsAreArray({"1,235,567人", "98,765次", "123,456,789,012,345,678,901,234,567,890日元",
                                            "9,999,999,999,999,999,999,999日元", "1,000,000日元", "1970/01/01"}));
}

TEST_F(StatisticsTest, RowsStandUnderThePanelsTitleAndValuesGrowLeftwardsFromOneEdge) {
    launchDetail();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getContentSize(), engine::Size(550, 450));
    const auto visible = director()->getVisibleSize();
    EXPECT_EQ(panel()->getPosition(), engine::Vec2((visible.width - 550) / 2, (visible.height - 450) / 2 + 100));
    std::vector<float> ys;
    for (auto* label : childrenOf<engine::Label>(panel())) {
        // The anchor (1, 0) picks out the values and skips captions and title. With the right edge
        // fixed at x 530, a longer number moves only its left end. Rows are 35 apart, from 340
        // down to 165.
        if (label->getAnchorPoint() != engine::Vec2(1, 0)) continue;
        ys.push_back(label->getPositionY());
        EXPECT_FLOAT_EQ(label->getPositionX(), 550 - 20) << "20 inside the panel's edge: room for 30-digit totals";
    }
    EXPECT_THAT(ys, ElementsAre(340, 305, 270, 235, 200, 165));
    EXPECT_THAT(textsIn(panel()).front(), "状态");
    auto* footerDetail = find({Detail::kTagFooter, 233});
    ASSERT_NE(footerDetail, nullptr);
    EXPECT_EQ(footerDetail->getPictureName(), "menu/main_footer_meisai_0.png");
}

TEST_F(StatisticsTest, TheBackKeyGoesToTheShopFloor) {
    launchDetail();
    host->keyBack();
    host->frames(2);
    EXPECT_NE(dynamic_cast<Game*>(layer()), nullptr);
}

}  // namespace
