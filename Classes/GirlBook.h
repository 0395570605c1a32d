#pragma once
// The girl book: the fifteen girls, met ones as icons that open their page, the others
// shaded; how many have been met. Changes no data.
#include "engine/Event.h"
#include "GameScreen.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace engine {
class ScrollView;
}  // namespace engine

class DataManager;

class GirlBook : public GameScreen {
public:
    enum Tag {
        kTagHeartBg = 0,
        kTagListFrame = 1,
        kTagListBg = 2,
        kTagCloseButton = 4,
        kTagCount = 12,
        kTagTitle = 13,
        kTagIcon = 44,  // + girl, inside the list
        kTagScrollView = 72,
        kTagList = 86,
        kTagFooter = GameScreen::kTagFooter,
        kTagWindow = 252,
    };
    static constexpr int kGirlCount = 15;
    static constexpr float kListWidth = 528;
    static constexpr float kListHeight = 800;

    static engine::RefPtr<GirlBook> create() { return engine::makeRef<GirlBook>(); }
    bool init() override;
    const char* typeName() const override { return "GirlBook"; }

    void showBg();
    void showScrollView(engine::Node* list);
    void showIcon(engine::Node* list);
    void showTitle();
    void showWindow(int index);

    engine::ScrollView* getScrollView() const;
    engine::Node* getList() const;

private:

    void onBackKey() override;
    void onIconTapped(int index);
    void backToGirl() const;

    DataManager* data_ = nullptr;
};
