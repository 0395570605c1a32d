#pragma once
// Page 2 of the history screen: the shop's three sceneries and two interiors as banners,
// with a count for each section; a tap shows the look's picture and text, or a notice while
// the shop has yet to reach it.
#include "HistoryBase.h"

class Store : public HistoryBase {
public:
    static constexpr float kListHeight = 560;
    static constexpr float kPanelHeight = 550;
    static constexpr int kSceneries = 3;
    static constexpr int kInteriors = 2;
    static constexpr int kTagWindow = 252;
    static constexpr float kLockedWindowHeight = 300;
    static constexpr float kWindowHeight = 550;
    static constexpr float kWindowWidth = 500;

    static engine::RefPtr<Store> create() { return engine::makeRef<Store>(); }
    bool init() override;
    const char* typeName() const override { return "Store"; }

    void showTitle(engine::Node* list);
    void showAchievement(engine::Node* list);
    void showIcon(engine::Node* list);
    void showSceneryWindow(int scenery);
    void showInteriorWindow(int interior);
    void showWindowFrame(engine::Node* window, bool locked);

private:
    enum class Section { Scenery, Interior };
    void addBanner(engine::Node* list, Section section, int index, float y);
    void onBannerTapped(Section section, int index);
    // The window of one look: its picture, name and description, or the notice.
    void showLookWindow(bool locked, const std::string& name, const std::string& detail, const std::string& picture);

};
