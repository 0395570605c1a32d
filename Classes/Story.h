#pragma once
// Page 1 of the history screen: every scenario of the story table in two sections (menu
// stories, incidents), seen ones dated and replayable, unseen ones as question marks.
#include "HistoryBase.h"

class Story : public HistoryBase {
public:
    static constexpr float kListHeight = 1450;
    static constexpr int kMenuStories = 11;
    static constexpr int kIncidents = 14;
    static constexpr int kTagPlayer = 252;
    static constexpr const char* kMenuPrefix = "claimplist/_menu_";
    static constexpr const char* kUnseen = "?????????";

    static engine::RefPtr<Story> create() { return engine::makeRef<Story>(); }
    bool init() override;
    const char* typeName() const override { return "Story"; }

    void showTitle(engine::Node* list);
    void showStory(engine::Node* list);
    void showAchievement(engine::Node* list, int menuSeen, int incidentSeen);

private:
    void onEntryTapped(int story);
    void replay(int story);

};
