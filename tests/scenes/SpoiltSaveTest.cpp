// The shop floor started on saves spoilt outside the game: a damaged save with a good backup,
// values beyond play, money of the longest saved length, a clock set back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Game.h"
#include "SceneFixture.h"
#include "Utils.h"
#include "engine/Label.h"

namespace {

// Starts the shop floor on one spoilt save after another and checks what it settles on. A single
// test walks a table of cases, each with one closure that writes files into dataDir before the
// scene is launched and one that inspects the running scene two frames later. The cases share one
// fixture instance, so the loop itself takes down the host, the app, the director and the game
// singletons and empties dataDir before the next case. A case must therefore write everything it
// relies on.
class SpoiltSaveTest : public SceneFixture {
protected:
    // Gives an empty string when the label is missing, so a comparison fails with a message
    // instead of crashing on null.
    std::string moneyShown() const {
        auto* label = dynamic_cast<engine::Label*>(find({Game::kTagMoney}));
        return label ? label->getString() : "";
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scene is launched.
    void writeRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(dataDir + name, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Each comparison adds 0 or 1 to the count.
    int filesKeptAside() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dataDir))
            n += e.path().filename().string().find(".corrupt-") != std::string::npos;
        return n;
    }
};

TEST_F(SpoiltSaveTest, TheShopFloorRunsOnTheSoundReadingOfASpoiltSave) {
    struct Case {
        const char* fault;
        std::function<void()> setUp;
        std::function<void()> check;
    };
    // All fours, so adding 1 changes only the last digit to 5 and the number of digits stays at
    // the limit.
    const std::string longest(money::kMaxSavedDigits, '4');
    const std::vector<Case> cases = {
        {"coins \"14O088\" with a good backup",
         [this] {
             auto good = finishedTutorialSave();
             // The backup holds a different amount from the damaged save, so the money label tells
             // which of the two was read.
             good["_coinNum"] = std::string("51000");
             writeRaw("data.plist.bak", engine::plist::toXml(engine::Value(good)));
             auto spoilt = finishedTutorialSave();
             spoilt["_coinNum"] = std::string("14O088");
             writeSave(spoilt);
         },
         [this] {
             EXPECT_EQ(moneyShown(), "51,000日元");
             EXPECT_EQ(filesKeptAside(), 1);
         }},
        {"girl id 99",
         [this] {
             auto save = finishedTutorialSave();
             save["_girlId"] = 99;
             writeSave(save);
         },
         [this] { EXPECT_NE(find({Game::kTagGirlIcon}), nullptr) << "the girl icon is shown"; }},
        {"a negative dish level",
         [this] {
             auto save = finishedTutorialSave();
             // One area with a negative level; the total price has to come out as exactly 0, not
             // below it.
             save["_areaNums"] = engine::ValueVector{engine::Value(-30)};
             writeSave(save);
         },
         [this] { EXPECT_EQ(data()->getTotalUnitPrice(), 0) << "serving never takes money"; }},
        {"money of the longest saved length",
         [this, longest] {
             auto save = finishedTutorialSave();
             save["_coinNum"] = longest;
             writeSave(save);
         },
         [this, longest] {
             EXPECT_EQ(moneyShown(), Utils::formatNumber(Money(longest)) + "日元");
             data()->addCoinNum(Money(1));
             host->frames(1);
             EXPECT_EQ(moneyShown(), Utils::formatNumber(Money(longest) + 1) + "日元") << "a change is shown at once";
         }},
        {"last arrival a year ahead (the clock was set back)",
         [this] {
             auto save = finishedTutorialSave();
             // The braces keep the stored value a 64-bit integer; the offset is 365 * 86400 =
             // 31,536,000 seconds.
             save["_lastSpawnTime"] = int64_t{kMorning + 365 * 86400};
             writeSave(save);
         },
         [this] {
             EXPECT_EQ(data()->getCurrentCustomerNum(), 0);
             // Two seconds beyond one spawn interval: long enough for the first arrival after the
             // start, with exactly one expected.
             host->wait(DataManager::kSpawnInterval + 2);
             EXPECT_EQ(data()->getCurrentCustomerNum(), 1) << "customers come again";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        c.setUp();
        launchScene([this] { return GameScreen::createScene<Game>(router()); });
        host->frames(2);
        c.check();

        host.reset();
        app.reset();
        engine::Director::resetInstance();
        resetGameSingletons();
        // Without this, the good backup from the first case would still lie beside the later
        // saves, and its 51000 could be read in their place.
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
    }
}

}  // namespace
