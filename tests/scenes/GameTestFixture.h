#pragma once
// Shop-floor scenes on the virtual clock: a save written before launch, the shared sprite
// sheet loaded as the game loads it, and helpers to find customers, labels and sounds.
#include <string>
#include <vector>

#include "AudioManager.h"
#include "Game.h"
#include "Mob.h"
#include "SceneFixture.h"
#include "UI.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/RecordingAudio.h"
#include "engine/SpriteFrameCache.h"

class GameSceneTest : public SceneFixture {
protected:
    void TearDown() override {
        if (host) {
            EXPECT_EQ(missedLookups(), std::vector<std::string>{}) << "resources asked for and not found";
        }
        // The screen leaves the stage (and the shop floor saves) while this case's engine and
        // writable directory are still the ones in use.
        if (host && scene()) scene()->removeAllChildren();
        SceneFixture::TearDown();
    }

    // A finished tutorial, no customer due yet, and whatever the case adds.
    static engine::ValueMap shopSave(int64_t lastSpawn = kMorning) {
        engine::ValueMap m = finishedTutorialSave();
        m["_lastSpawnTime"] = lastSpawn;
        m["_lastClaimTime"] = kMorning;
        return m;
    }

    static void loadSheet() { engine::Director::getInstance()->getSpriteFrameCache().addSpriteFramesWithFile("base0.plist"); }

    void launchShop(const engine::ValueMap& save, int64_t startTime = kMorning) {
        writeSave(save);
        launchScene(
            [this] {
                loadSheet();
                return GameScreen::createScene<Game>(router());
            },
            startTime);
    }

    Game* game() const { return dynamic_cast<Game*>(layer()); }
    UI* footer() const { return dynamic_cast<UI*>(find({Game::kTagFooter})); }
    engine::Label* label(int tag) const { return dynamic_cast<engine::Label*>(find({tag})); }
    std::string text(int tag) const {
        auto* l = label(tag);
        return l ? l->getString() : "<no label " + std::to_string(tag) + ">";
    }
    Mob* mobOnSeat(int seat) const { return dynamic_cast<Mob*>(find({Game::POS[seat].tag})); }
    // Seat numbers holding a customer, in seat order.
    std::vector<int> occupiedSeats() const {
        std::vector<int> seats;
        for (int k = 0; k < Game::kSeatCount; ++k)
            if (mobOnSeat(k)) seats.push_back(k);
        return seats;
    }
    static engine::Vec2 headOf(const Mob* mob) {
        engine::Rect band = mob->getBoundingBox();
        return {band.getMidX(), band.getMidY()};
    }
    int childrenWithTag(int tag) const {
        int n = 0;
        for (const auto& c : layer()->getChildren()) n += c->getTag() == tag;
        return n;
    }

    engine::RecordingAudio& audio() const { return dynamic_cast<engine::RecordingAudio&>(director()->getAudio()); }
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const auto& e : audio().effectsPlayed()) n += e == path;
        return n;
    }
    int voiceCountWithPrefix(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : audio().effectsPlayed()) n += e.rfind(prefix, 0) == 0;
        return n;
    }
    // The saved file as the game wrote it.
    engine::ValueMap savedFile() const { return director()->getFileUtils().getValueMapFromFile(dataDir + "data.plist"); }
    void tapNode(const engine::Node* n) { host->tap(centreOf(n)); }
    void waitSeconds(double s) { host->wait(s); }
};
