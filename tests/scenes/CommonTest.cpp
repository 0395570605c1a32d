// The shop's backdrop: scenery, doors, interior, counters and the sky.
#include "Common.h"
#include "GameTestFixture.h"
#include "engine/ActionInstant.h"

namespace {

// Ten dishes, all at level 0 except those given: {2, 1} sets index 2 to level 1. The index is not
// checked, so it must lie between 0 and 9.
engine::ValueVector levels(std::initializer_list<std::pair<int, int>> set) {
    engine::ValueVector v(10, engine::Value(0));
    for (auto [area, level] : set) v[area] = engine::Value(level);
    return v;
}

// One state of the shop and the pictures it must show. The name serves only to label a failure.
struct Look {
    const char* name;
    engine::ValueVector areas;
    const char* scenery;
    const char* interior;
    const char* counter;
    const char* counterRight;
};

}  // namespace

class CommonTest : public GameSceneTest {
protected:
    // Counts from kMorning, which stands for ten o'clock: hour 16 is 21600 seconds later and hour
    // 4 the same amount earlier.
    int64_t atHour(int hour) const { return kMorning + (hour - 10) * 3600; }
    std::string pictureAt(int tag) const {
        auto* n = find({tag});
        return n ? n->getPictureName() : "<none>";
    }
};

TEST_F(CommonTest, TheBackdropFollowsTheDishesAndIsReplacedNotStacked) {
    const std::vector<Look> looks{
        {"new shop", levels({}), "main_bg/main_bg_0.png", "main_bg/main_interior_0.png", "main_bg/main_counter_0.png",
         "main_bg/main_counter_0_m.png"},
        {"dish 2", levels({{2, 1}}), "main_bg/main_bg_1.png", "main_bg/main_interior_0.png",
         "main_bg/main_counter_0.png", "main_bg/main_counter_0_m.png"},
        {"dishes 2, 4, 7", levels({{2, 1}, {4, 1}, {7, 1}}), "main_bg/main_bg_2.png", "main_bg/main_interior_1.png",
         "main_bg/main_counter_1.png", "main_bg/main_counter_1_m.png"},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        // Each look gets a fresh game. The framework has already called SetUp once and will call
        // TearDown at the end, so tearing down first keeps the calls in pairs.
        TearDown();
        SetUp();
        auto save = shopSave();
        save["_areaNums"] = look.areas;
        launchShop(save);
        Common::showBg(game());
        // The second call is the point of the test: a backdrop that was added without removing the
        // old one would give two children with the same tag.
        Common::showBg(game());
        for (int tag : {16, 20, 21, 22, 56, 57}) EXPECT_EQ(childrenWithTag(tag), 1) << "tag " << tag;
        EXPECT_EQ(pictureAt(16), look.scenery);
        EXPECT_EQ(pictureAt(20), "main_bg/main_interior_0_l.png");
        EXPECT_EQ(pictureAt(21), "main_bg/main_interior_0_r.png");
        EXPECT_EQ(pictureAt(22), look.interior);
        EXPECT_EQ(pictureAt(56), look.counter);
        EXPECT_EQ(pictureAt(57), look.counterRight);
    }
}

TEST_F(CommonTest, TheBackdropIsPlacedFromTheTopOfTheVisibleArea) {
    launchShop(shopSave());
    // Heights are written as distances below the top edge at 1136, so 1136 - 525 puts the
    // counter's upper edge at 611. The right-hand counter hangs from its upper right corner, 32
    // points in from the right edge.
    struct Placement {
        int tag;
        engine::Vec2 anchor, position;
        float scaleY;
    };
    for (const Placement& p : std::vector<Placement>{{15, {0, 1}, {0, 1136}, 1},
                                                     {16, {0, 1}, {0, 1136}, 1},
                                                     {22, {0, 1}, {0, 1136}, 1},
                                                     {56, {0, 1}, {0, 1136 - 525}, 0.7f},
                                                     {57, {1, 1}, {640 - 32, 1136 - 415}, 0.9f}}) {
        auto* n = find({p.tag});
        ASSERT_NE(n, nullptr) << p.tag;
        EXPECT_EQ(n->getAnchorPoint(), p.anchor) << p.tag;
        EXPECT_EQ(n->getPosition(), p.position) << p.tag;
        EXPECT_FLOAT_EQ(n->getScaleY(), p.scaleY) << p.tag;
        EXPECT_EQ(n->getLocalZOrder(), p.tag);
    }
}

TEST_F(CommonTest, TheSkyIsChosenByTheHourWhenDrawn) {
    // The hours stand on both sides of each change: 4 and 5, 15 and 16, 18 and 19.
    const std::vector<std::pair<int, const char*>> hours{
        {4, "main_bg/main_bg_n.png"},  {5, "main_bg/main_bg_d.png"},  {15, "main_bg/main_bg_d.png"},
        {16, "main_bg/main_bg_e.png"}, {18, "main_bg/main_bg_e.png"}, {19, "main_bg/main_bg_n.png"},
    };
    for (auto [hour, sky] : hours) {
        SCOPED_TRACE(hour);
        TearDown();
        SetUp();
        launchShop(shopSave(atHour(hour)), atHour(hour));
        EXPECT_EQ(pictureAt(15), sky);
        // Three hours on, a fresh drawing could need another picture, as from 15 to 18 o'clock.
        // The open screen must not change by itself.
        host->clock().advance(3 * 3600);
        host->frames(1);
        EXPECT_EQ(pictureAt(15), sky) << "an open screen keeps its sky";
    }
}

TEST_F(CommonTest, TheFeverSkyReplacesTheSkyOfTheHourAndBack) {
    launchShop(shopSave());
    data()->startFeverTime(nullptr);
    Common::showSky(game());
    EXPECT_EQ(pictureAt(15), "main_bg/main_bg_niji.png");
    EXPECT_EQ(childrenWithTag(15), 1);
    // Long enough for the fever to run out. The sky is drawn again only when showSky is called, so
    // the call below brings back the picture of the hour.
    host->wait(16);
    Common::showSky(game());
    EXPECT_EQ(pictureAt(15), "main_bg/main_bg_d.png");
    EXPECT_EQ(childrenWithTag(15), 1);
}
