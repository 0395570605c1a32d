// The scenario test viewer: which files of the writable directory it lists, and playing one.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "Claim.h"
#include "ClaimTest.h"
#include "GameScreen.h"
#include "SceneFixture.h"
#include "UI.h"
#include "engine/Label.h"
#include "engine/Menu.h"

namespace {

// Drives the viewer with files placed in the writable directory. Each test puts its files there
// before it opens the screen or reads the directory.
class ClaimTestViewerTest : public SceneFixture {
protected:
    // Returns nothing because a fatal assertion needs a void function. A failure leaves only this
    // helper, and the test goes on.
    void putFile(const std::string& name, const std::string& contents) {
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(dataDir + name, contents));
    }
    // Copies a shipped scenario byte for byte under another name. A file that could not be opened
    // gives no bytes, so the check for empty contents catches that too.
    void putScenarioFrom(const std::string& shipped, const std::string& name) {
        std::ifstream in(std::string(BEEFBOWL_SOURCE_RESOURCES) + "/claimplist/" + shipped, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty());
        putFile(name, bytes.str());
    }
    // The names shown, from top to bottom.
    std::vector<std::string> entries() const {
        std::vector<std::pair<float, std::string>> rows;
        for (const auto& c : layer()->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(c.get());
            // Entries are told from the layer's other children by their shape: a menu with exactly
            // one item, which is a label.
            if (!menu || menu->getChildrenCount() != 1) continue;
            auto* item = dynamic_cast<engine::MenuItemLabel*>(menu->getChildren().front().get());
            auto* label = item ? dynamic_cast<engine::Label*>(item->getLabel()) : nullptr;
            if (label) rows.emplace_back(menu->getPositionY(), label->getString());
        }
        // Y grows upwards, so the largest comes first to read from top to bottom.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::string> names;
        for (const auto& r : rows) names.push_back(r.second);
        return names;
    }
    // Gives the menu item, which can be tapped. The row's height on screen belongs to its parent,
    // the menu. Null when no entry has that name.
    engine::Node* entry(const std::string& name) const {
        for (const auto& c : layer()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(c.get()); menu && menu->getChildrenCount() == 1)
                if (auto* item = dynamic_cast<engine::MenuItemLabel*>(menu->getChildren().front().get()))
                    if (auto* l = dynamic_cast<engine::Label*>(item->getLabel()); l && l->getString() == name) return item;
        return nullptr;
    }
};

TEST_F(ClaimTestViewerTest, ListsOnlyNamesBeginningWithAnUnderscoreExceptSkillAndArea) {
    writeSave(finishedTutorialSave());  // "data.plist"
    putScenarioFrom("_event_03.plist", "_event_03.plist");
    // The contents don't matter here, since the viewer lists by name alone.
    putFile("_skill_list.plist", "x");
    putFile("_area_00.plist", "x");
    putFile("notes.txt", "x");
    launchScene([this] { return GameScreen::createScene<ClaimTest>(router()); });
    EXPECT_EQ(entries(), std::vector<std::string>{"_event_03.plist"});
    auto* l = dynamic_cast<engine::Label*>(dynamic_cast<engine::MenuItemLabel*>(entry("_event_03.plist"))->getLabel());
    EXPECT_EQ(l->getTextColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(l->getFontSize(), 50);
    auto* footer = dynamic_cast<UI*>(find({247}));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->getLocalZOrder(), 247);
}

TEST_F(ClaimTestViewerTest, DirectoryContentsLeaveOutSkillAndAreaNamesOnly) {
    putFile("_skill", "x");
    putFile("_areaX", "x");
    putFile("_menu_00.plist", "x");
    putFile("skill_area", "x");
    // This step drops only names that begin with "_skill" or "_area", whatever follows. The
    // directory's own "." and ".." and names without an underscore are still in; the list on
    // screen leaves those out. Sorted, because a directory promises no order.
    auto names = ClaimTest::getDirContents(dataDir);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "_menu_00.plist", "skill_area"}));
    EXPECT_TRUE(ClaimTest::getDirContents(dataDir + "no-such-dir/").empty());
}

TEST_F(ClaimTestViewerTest, EntriesRunDownEightyPointsApart) {
    for (const char* name : {"_a.plist", "_b.plist", "_c.plist"}) putFile(name, "x");
    launchScene([this] { return GameScreen::createScene<ClaimTest>(router()); });
    std::vector<float> ys;
    // Taken in the order of entries(), from the top: 1036, 956 and 876 on a screen 1136 high.
    for (const auto& name : entries()) ys.push_back(entry(name)->getParent()->getPositionY());
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_FLOAT_EQ(ys[0], 1136 - 100);
    EXPECT_FLOAT_EQ(ys[1], 1136 - 180);
    EXPECT_FLOAT_EQ(ys[2], 1136 - 260);
}

TEST_F(ClaimTestViewerTest, ATappedEntryPlaysFromTheWritableDirectory) {
    // A name the shipped data does not have, so only the writable directory can hold it.
    putScenarioFrom("_menu_tutorial01.plist", "_mine.plist");
    launchScene([this] { return GameScreen::createScene<ClaimTest>(router()); });
    ASSERT_TRUE(entry("_mine.plist"));
    host->tap(centreOf(entry("_mine.plist")));
    auto* player = dynamic_cast<Claim*>(find({Claim::kTag}));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getLocalZOrder(), Claim::kTag);
    // The step count shows that the copied file was loaded. The eight taps further down follow
    // from it: seven for the steps after the first and one to end.
    EXPECT_EQ(player->getStepCount(), 8);
    EXPECT_EQ(player->getStep(), 1) << "no cut-in: the first step shows at once";
    EXPECT_EQ(player->getTalkLayer()->getChildByTag(Claim::kTagChara)->getPictureName(), "claim/chara_manager.png");
    // Played to its end, the player goes and the list is back.
    for (int i = 0; i < 8; ++i) host->tap({600, 40});
    // Read before the wait, while the player still exists. After it the pointer must not be used.
    EXPECT_TRUE(player->hasEnded());
    host->wait(2.1);
    EXPECT_FALSE(find({Claim::kTag}));
    EXPECT_EQ(entries(), std::vector<std::string>{"_mine.plist"});
    EXPECT_EQ(missedLookups(), std::vector<std::string>{});
}

}  // namespace
