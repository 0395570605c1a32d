/*
 * Lists the scenarios of the story table in two sections of a scrolling page and replays a seen
 * one when it is tapped. showStory walks the table once, sorts each entry into its section by its
 * file name, and counts the seen ones for showAchievement. The table index travels with each
 * button to replay, which starts a Claim player on the history screen.
 */
#include "Story.h"

#include <string>

#include "Claim.h"
#include "DataManager.h"
#include "ScrollTap.h"
#include "Texts.h"
#include "Utils.h"
#include "engine/Button.h"
#include "engine/Log.h"

namespace {
// Distances from the list's top to the row above each section's first entry; the section's count
// stands on that row. At height 1450 the 11 menu stories run from 1330 down to 830 and the 14
// incidents from 700 down to 50, so a longer section needs new distances and a taller list.
constexpr float kMenuCursor = 70;
constexpr float kIncidentCursor = 700;
constexpr float kEntrySpacing = 50;
}  // namespace

bool Story::init() {
    if (!engine::Layer::init()) return false;
    fillBaseFields();
    auto list = makeList(kListHeight);
    showPanel(viewHeight());
    showScrollView(list.get());
    showTitle(list.get());
    showStory(list.get());
    return true;
}

void Story::showTitle(engine::Node* list) {
    const float listH = list->getContentSize().height;
    addSectionTitle(list, tr(texts::kStoryChapters), listH - 80);
    addSectionTitle(list, tr(texts::kStoryIncidents), listH - 710);
}

void Story::showStory(engine::Node* list) {
    const float listH = list->getContentSize().height;
    const int count = static_cast<int>(data_->getStoryfiles().size());
    engine::log("story num %d", count);

    float menuY = listH - kMenuCursor;
    float incidentY = listH - kIncidentCursor;
    int menuSeen = 0;
    int incidentSeen = 0;
    for (int k = 0; k < count; ++k) {
        // rfind with position 0 tests only the start of the name, so this means "begins with the
        // prefix".
        const bool menu = data_->getStoryFileName(k).rfind(kMenuPrefix, 0) == 0;
        // A reference, so the step below moves only this section's cursor; unseen entries take a
        // row too.
        float& cursor = menu ? menuY : incidentY;
        cursor -= kEntrySpacing;
        const engine::Vec2 at(visibleOrigin_.x + 50, cursor);

        const int64_t shown = data_->getShowStoryDate(k);
        // A date of 0 means not seen yet: the entry gets a plain label without a tap and isn't
        // counted.
        if (shown == 0) {
            auto label = outlinedLabel(kUnseen, 20);
            label->setAnchorPoint({0, 0});
            label->setPosition(at);
            list->addChild(label.get());
            continue;
        }
        ++(menu ? menuSeen : incidentSeen);
        auto entry = engine::Button::create();
        entry->setTitleFontName(kFont);
        entry->setTitleFontSize(20);
        entry->setTitleText(Utils::intToDate(shown) + " " + data_->getStoryName(k));
        if (auto* title = entry->getTitleLabel()) title->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
        entry->setTouchEnabled(true);
        entry->setAnchorPoint({0, 0});
        entry->setPosition(at);
        ScrollTap::attach(entry.get(), [this, k] { onEntryTapped(k); });
        list->addChild(entry.get());
    }
    showAchievement(list, menuSeen, incidentSeen);
}

void Story::showAchievement(engine::Node* list, int menuSeen, int incidentSeen) {
    const float listH = list->getContentSize().height;
    // The totals are constants, not taken from the table, so they must change along with it.
    addAchievement(list, menuSeen, kMenuStories, listH - kMenuCursor);
    addAchievement(list, incidentSeen, kIncidents, listH - kIncidentCursor);
}

void Story::onEntryTapped(int story) {
    engine::log("call showmedalwindow============");
    replay(story);
}

void Story::replay(int story) {
    auto* history = screen();
    if (!history) return;
    auto player = Claim::create();
    if (!player) return;
    player->loadFile(data_->getStoryFileName(story));
    // Replays are watched, not lived: no end callback, and the first-seen date stays.
    history->addChild(player.get(), kTagPlayer, kTagPlayer);
    // Started last, once the scenario is loaded and the player is on the screen.
    player->start();
}
