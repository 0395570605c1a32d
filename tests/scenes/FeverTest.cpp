// The fever: what it changes on the shop floor, and how its end restores the floor on stage.
#include <SDL.h>

#include <cstring>

#include "GameTestFixture.h"
#include "sdl/SdlRenderer.h"

namespace {

constexpr const char* kRainbow = "main_bg/main_bg_niji.png";
constexpr const char* kDaySky = "main_bg/main_bg_d.png";

class FeverTest : public GameSceneTest {
protected:
    void launchEmptyShop() {
        launchShop(shopSave());
        host->frames(1);
        ASSERT_EQ(data()->getCurrentCustomerNum(), 0);
    }
    // Wins a mini-game by tapping its button forty times.
    void winMiniGame() {
        game()->showYaruki();
        host->wait(0.5);
        engine::Node* area = nullptr;
        for (const auto& c : find({Game::kTagWindow})->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(c.get())) area = menu->getChildren().front().get();
        ASSERT_TRUE(area);
        const auto p = centreOf(area);
        for (int i = 0; i < 40; ++i) host->tap(p);
        ASSERT_FALSE(game()->isYarukiActive());
    }
    std::string sky() const {
        auto* s = find({Game::kTagSky});
        return s ? s->getPictureName() : "<no sky>";
    }
    float door(int tag) const { return find({tag})->getPositionX(); }
    void leaveShop() {
        director()->replaceScene(engine::Scene::create().get());
        host->frames(1);
        ASSERT_FALSE(game());
    }
    void enterShop() {
        director()->replaceScene(GameScreen::createScene<Game>(router()).get());
        host->frames(1);
        ASSERT_TRUE(game());
    }
    // The fever is on, with every sign of it on this shop floor.
    void expectFeverShown() {
        EXPECT_TRUE(data()->getFeverFlg());
        EXPECT_EQ(sky(), kRainbow);
        EXPECT_EQ(childrenWithTag(Game::kTagParticle), 1);
        EXPECT_EQ(audio().currentMusic(), "bgm_se/fever.mp3");
        host->wait(0.5);
        EXPECT_LT(door(Game::kTagDoorLeft), 0) << "the doors stand open";
        EXPECT_GT(door(Game::kTagDoorRight), 0);
    }
    void expectFeverGone() {
        EXPECT_FALSE(data()->getFeverFlg());
        EXPECT_EQ(sky(), kDaySky);
        EXPECT_EQ(childrenWithTag(Game::kTagSky), 1);
        EXPECT_EQ(childrenWithTag(Game::kTagParticle), 0);
        EXPECT_EQ(audio().currentMusic(), "bgm_se/main.mp3");
        host->wait(0.5);
        EXPECT_FLOAT_EQ(door(Game::kTagDoorLeft), 0) << "the doors are shut";
        EXPECT_FLOAT_EQ(door(Game::kTagDoorRight), 0);
    }
};

// A won game and a coupon from the footer start the same fever.
struct Start {
    const char* name;
    bool byGame;
};

class FeverStartTest : public FeverTest, public ::testing::WithParamInterface<Start> {};

TEST_P(FeverStartTest, ShowsTheFeverAndFillsTheShopAtOnce) {
    launchEmptyShop();
    if (GetParam().byGame) {
        winMiniGame();
    } else {
        game()->startFever();  // as the footer's item window does once it has taken a coupon
    }
    EXPECT_EQ(game()->getTapCount(), 0);
    // Customers arrive on every frame while a seat is free, and walk in in 0.1 s.
    const int max = data()->getMaxCustomerNum();
    const int already = data()->getCurrentCustomerNum();
    host->frames(1);
    EXPECT_EQ(data()->getCurrentCustomerNum(), std::min(max, already + 1));
    host->frames(max);
    EXPECT_EQ(data()->getCurrentCustomerNum(), max);
    host->wait(0.2);
    for (int seat : occupiedSeats()) {
        const Mob* mob = mobOnSeat(seat);
        EXPECT_EQ(mob->getLocalZOrder(), Game::POS[seat].tag);
        EXPECT_NEAR(mob->getPositionX(), Game::POS[seat].x, 5) << "seated (swaying) at seat " << seat;
        EXPECT_NEAR(mob->getPositionY(), Game::POS[seat].y, 5) << "seated (swaying) at seat " << seat;
    }
    expectFeverShown();
    // A full shop during the fever stays quiet.
    host->wait(1);
    EXPECT_EQ(voiceCountWithPrefix("voice/gaya"), 0);
    // The footer's item button does nothing while the fever lasts.
    host->wait(2.5);  // the won game's window has gone
    ASSERT_FALSE(find({Game::kTagWindow}));
    auto* item = find({Game::kTagFooter, UI::kTagItem});
    ASSERT_TRUE(item);
    const int clicks = effectCount("bgm_se/btn.mp3");
    tapNode(item->getChildren().empty() ? item : item->getChildren().front().get());
    EXPECT_FALSE(find({Game::kTagWindow}));
    EXPECT_FALSE(find({Game::kTagFooter, UI::kTagWindow}));
    EXPECT_EQ(effectCount("bgm_se/btn.mp3"), clicks);
}

INSTANTIATE_TEST_SUITE_P(Starts, FeverStartTest,
                         ::testing::Values(Start{"WonGame", true}, Start{"Coupon", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FeverTest, ItsEndRestoresMusicSkyParticlesAndDoors) {
    launchEmptyShop();
    game()->startFever();
    expectFeverShown();
    host->wait(14);
    EXPECT_TRUE(data()->getFeverFlg());
    EXPECT_EQ(sky(), kRainbow);
    host->wait(1);
    expectFeverGone();
    // Arrivals are spaced out again.
    const int count = data()->getCurrentCustomerNum();
    host->wait(5);
    EXPECT_LE(data()->getCurrentCustomerNum(), count + 1);
}

TEST_F(FeverTest, ItsEndActsOnTheShopFloorEnteredAgainDuringIt) {
    launchEmptyShop();
    game()->startFever();
    host->wait(3);
    leaveShop();
    host->wait(3);
    enterShop();
    expectFeverShown();
    host->wait(9.5);
    expectFeverGone();
}

TEST_F(FeverTest, AShopFloorEnteredAfterItHasEndedShowsNoFever) {
    launchEmptyShop();
    game()->startFever();
    host->wait(3);
    leaveShop();
    host->wait(15);
    enterShop();  // the pending end runs on the new floor's first frame
    expectFeverGone();
}

// A full shop in a fever changes all over from frame to frame (customers served and coming
// in behind the walls, the particles): every frame started from the kept backdrop shows what
// the same frame drawn whole shows.
TEST_F(FeverTest, FramesStartedFromTheBackdropShowWhatFramesDrawnWholeShow) {
    launchShop(shopSave(0));
    host->wait(3);
    ASSERT_GE(data()->getCurrentCustomerNum(), 10);
    game()->startFever();
    std::string error;
    const engine::Size size = director()->getWinSize();
    auto kept = engine::SdlRenderer::createOffscreen(int(size.width), int(size.height), error);
    auto whole = engine::SdlRenderer::createOffscreen(int(size.width), int(size.height), error);
    ASSERT_TRUE(kept && whole) << error;
    whole->setKeepsBackdrop(false);
    int fromBackdrop = 0;
    for (int f = 0; f < 100; ++f) {
        // Served as fast as they come.
        if (const auto seats = occupiedSeats(); f % 10 == 0 && !seats.empty()) host->tap(headOf(mobOnSeat(seats.front())));
        host->frames(1);
        for (auto* r : {kept.get(), whole.get()}) {
            r->beginFrame();
            director()->drawScene(*r);
            r->endFrame();
        }
        fromBackdrop += kept->getBackdropDraws() > 0;
        SDL_Surface* a = kept->readDesignArea(error);
        SDL_Surface* b = whole->readDesignArea(error);
        ASSERT_TRUE(a && b) << error;
        EXPECT_EQ(std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * size_t(a->h)), 0) << "frame " << f;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
    EXPECT_GT(fromBackdrop, 60);
}

}  // namespace
