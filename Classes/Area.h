#pragma once
// The menu-development drawer at the bottom of the shop floor: ten dish rows in a scroll list,
// shutters over the dishes not yet developed, and the dish window that opens or makes them.
#include <functional>
#include <string>

#include "GameFont.h"
#include "ScreenGeometry.h"
#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Label;
class ScrollView;
}  // namespace engine

class DataManager;

class Area : public engine::LayerColor, protected ScreenGeometry {
public:
    static constexpr int kDishCount = 10;
    static constexpr float kRowHeight = 135;
    static constexpr float kListHeight = 1450;
    static constexpr float kFirstRowTop = 1440;
    // How far the drawer slides, and the height the list window loses to the shop floor.
    static constexpr float kSlide = 400;
    static constexpr float kClosedInset = 820;
    static constexpr int kMaxCount = 100;
    static constexpr int kMaxMiniatures = 21;
    // The footer's top strip that does not hide a row.
    static constexpr float kFooterOverlap = 30;

    enum Tag {
        kTagScrollView = 72,
        kTagHitSprite = 73,
        kTagList = 86,
        kTagMiniature = 87,   // + i
        kTagRowPrice = 107,   // + i
        kTagCount = 127,      // + i
        kTagSuffix = 147,     // + i
        kTagPlus = 167,       // + i
        kTagBlind = 187,      // + i
        kTagBlindButton = 207,  // + i, inside the shutter layer
        kTagToggleMenu = 100,
        kTagCostLabel = 242,  // inside the dish window
        kTagWindow = 252,     // on the shop floor
        kTagTutorialPointer = 251,  // added to the scroll view by the tutorial
    };
    static constexpr const char* kScrollViewName = "areasc";
    static constexpr const char* kFont = kGameFont;

    // What the shop floor redraws when a dish changes. A drawer without a story-changed call
    // plays no dish stories.
    struct ShopFloorCalls {
        std::function<void()> unitPriceChanged;
        std::function<void()> goalChanged;
        std::function<void()> storeChanged;  // after a dish's story, the shop's new look
    };

    static engine::RefPtr<Area> create(ShopFloorCalls shopFloor = {});
    bool init() override;
    const char* typeName() const override { return "Area"; }

    void showBoudingBoxSprite();
    void showScrollView(engine::Node* list);
    void showArea(engine::Node* list);
    void showBlind(engine::Node* list, engine::Vec2 position, int i);
    void openBlind(int i);
    void showOpenCloseBtn();
    void close();

    void showName(int i);
    void showAreaNum(int i);
    void showUnitPrice(int i);
    void showMiniature(int i);
    void showPlusBtn(int i);
    void redrawAllUnitPrice();

    void showAreaWindow(int i);
    void showOpenBtn(engine::Node* window, int i);
    void showMakeBtn(engine::Node* window, int i);
    void showMake10Btn(engine::Node* window, int i);

    bool isOpen() const { return openFlg_ == 1; }
    engine::ScrollView* getScrollView() const;
    engine::Node* getList() const;

    static std::string miniatureName(int i) { return "minilayer" + std::to_string(i) + "_" + std::to_string(i); }
    static std::string blindName(int i) { return "blindlayer" + std::to_string(i) + "_" + std::to_string(i); }
    static std::string slatName(int i, int k) { return "blind" + std::to_string(i) + "_" + std::to_string(k); }
    static std::string blindButtonName(int i) { return "button" + std::to_string(i); }
    static std::string storyFile(int i);

private:
    float rowTop(int i) const { return kFirstRowTop - kRowHeight * static_cast<float>(i); }
    float panelHeight() const { return getContentSize().height; }

    void onToggle();
    // A tap on a shutter or plus button: on a row that shows in the list window, above the
    // footer, it opens the dish window.
    void onRowTapped(int i, bool shutter);
    bool rowButtonShows(const engine::Node* button) const;
    void onOpen(engine::Node* window, int i);
    void onMake(int i, int portions);
    void refuse(engine::Node* window);
    void playStory(int i);
    engine::Node* shopFloor() const { return getParent(); }
    static engine::RefPtr<engine::Label> makeLabel(const std::string& text, float size, float lineWidth = 0);

    ShopFloorCalls shopFloor_;
    DataManager* data_ = nullptr;
    int openFlg_ = 0;
};
