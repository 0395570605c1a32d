#pragma once
// The girl screen and the girl book on the virtual clock: a save written before launch,
// sound recorded, the log captured (the desktop host logs what the host was asked), and
// helpers to find the screen's parts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Girl.h"
#include "GirlBook.h"
#include "SceneFixture.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RecordingAudio.h"
#include "engine/ScrollView.h"

class GirlFixture : public SceneFixture {
protected:
    // What the desktop host logs for each interstitial it is asked to show.
    static constexpr const char* kInterstitialLine = "interstitial ad (none on the desktop)";

    void TearDown() override {
        if (host) {
            EXPECT_EQ(missedLookups(), std::vector<std::string>{}) << "resources asked for and not found";
        }
        SceneFixture::TearDown();
    }

    // A finished tutorial and a girl screen opened once before.
    static engine::ValueMap girlSave() {
        engine::ValueMap m = finishedTutorialSave();
        m["_spStartNum"] = 1;
        return m;
    }

    // Opens the girl screen the way the shop floor's girl icon does (greeting flag set) or
    // the way the girl book returns to it (flag clear).
    void launchGirl(const engine::ValueMap& save, bool greeting = false, int64_t startTime = kMorning) {
        launchWith(save, [this, greeting] {
            if (greeting) DataManager::getInstance()->setVoiceFlg(true);
            return GameScreen::createScene<Girl>(router());
        }, startTime);
    }

    void launchBook(const engine::ValueMap& save) {
        launchWith(save, [this] { return GameScreen::createScene<GirlBook>(router()); }, kMorning);
    }

    void launchWith(const engine::ValueMap& save, SceneFactory factory, int64_t startTime) {
        writeSave(save);
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        captureLog();
        launchScene(std::move(factory), startTime);
    }

    Girl* girl() const { return dynamic_cast<Girl*>(layer()); }
    GirlBook* book() const { return dynamic_cast<GirlBook*>(layer()); }

    std::string text(std::initializer_list<int> tags) const {
        auto* label = dynamic_cast<engine::Label*>(find(tags));
        return label ? label->getString() : "<no label>";
    }
    std::string picture(std::initializer_list<int> tags) const {
        auto* node = find(tags);
        return node ? node->getPictureName() : "<no node>";
    }
    // The first node under root (itself included) drawn from the picture.
    static engine::Node* findPicture(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getPictureName() == name) return root;
        for (const auto& child : root->getChildren())
            if (auto* found = findPicture(child.get(), name)) return found;
        return nullptr;
    }
    // The balloon's text, or empty when no balloon stands.
    std::string balloonText() const {
        auto* balloon = find({Girl::kTagBalloon});
        if (!balloon || balloon->getChildrenCount() == 0) return {};
        auto* label = dynamic_cast<engine::Label*>(balloon->getChildren().front().get());
        return label ? label->getString() : std::string();
    }

    int count(const std::vector<std::string>& items, const std::function<bool(const std::string&)>& match) const {
        int n = 0;
        for (const auto& item : items) n += match(item);
        return n;
    }
    int effects(const std::string& path) const {
        return count(audio().effectsPlayed(), [&](const std::string& e) { return e == path; });
    }
    int voicesStartingWith(const std::string& prefix) const {
        return count(audio().effectsPlayed(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    }
    int voices() const { return voicesStartingWith("voice/"); }
    int logCount(const std::string& line) const {
        return count(logLines, [&](const std::string& l) { return l == line; });
    }

    engine::ValueMap savedFile() const {
        return director()->getFileUtils().getValueMapFromFile(dataDir + "data.plist");
    }
    void tapNode(const engine::Node* node) { host->tap(centreOf(node)); }
};
