// Where the shop floor's parts stand: every seated customer's head band (what the player
// touches) must be on the screen and clear of the goal board, the salary button and the girl
// icon, which are drawn above the customers.
#include <utility>

#include "GameTestFixture.h"

namespace {

constexpr float kSwayReach = 10;  // a seated customer sways this far to the right and back

}  // namespace

class ShopLayoutTest : public GameSceneTest {
protected:
    // The picture of a tag on the shop floor, or the one item of the menu at that tag.
    const engine::Node* drawn(int tag) const {
        const engine::Node* n = find({tag});
        if (dynamic_cast<const engine::Menu*>(n) && n->getChildrenCount() == 1) return n->getChildren().front().get();
        return n;
    }
};

TEST_F(ShopLayoutTest, EverySeatedHeadIsOnTheScreenAndClearOfWhatIsDrawnOverIt) {
    auto save = shopSave();
    save["_salary"] = engine::ValueVector{engine::Value(std::string("1000"))};
    launchShop(save);
    host->wait(1.5);  // the girl icon fades in

    std::vector<std::pair<const char*, engine::Rect>> above;
    for (auto [name, tag] : {std::pair{"goal board", Game::kTagGoalFrame}, {"goal progress", Game::kTagGoalProgress},
                             {"goal title", Game::kTagGoalTitle}, {"goal count", Game::kTagGoalLabel},
                             {"salary button", Game::kTagSalaryButton}, {"salary badge", Game::kTagSalaryBadge},
                             {"girl icon", Game::kTagGirlIcon}}) {
        const engine::Node* n = drawn(tag);
        ASSERT_NE(n, nullptr) << name;
        above.emplace_back(name, worldRect(n));
    }

    for (int k = 0; k < Game::kSeatCount; ++k) {
        const Game::MobPos& seat = Game::POS[static_cast<size_t>(k)];
        auto mob = Mob::create(0);
        ASSERT_NE(mob, nullptr);
        mob->setAnchorPoint({0.5f, 0});
        mob->setPosition(seat.x, seat.y);
        mob->setScale(seat.scale);
        engine::Rect band = mob->getBoundingBox();
        band.size.width += kSwayReach;
        EXPECT_GE(band.getMinX(), 0) << "seat " << k;
        EXPECT_LE(band.getMaxX(), 640) << "seat " << k;
        for (const auto& [name, rect] : above) EXPECT_FALSE(band.intersectsRect(rect)) << "seat " << k << ", " << name;
    }
}
