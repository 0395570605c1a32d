#pragma once
// The common frame of the history screen's three page lists: a black panel under a
// vertical scroll view holding the page's list layer.
#include <string>

#include "engine/Label.h"
#include "GameFont.h"
#include "ScreenGeometry.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"

class DataManager;

class HistoryBase : public engine::Layer, protected ScreenGeometry {
public:
    static constexpr int kTagPanel = 0;
    static constexpr int kTagScrollView = 72;
    static constexpr int kTagList = 86;
    static constexpr float kListWidth = 440;
    static constexpr float kFooterHeight = 163;
    static constexpr float kHeaderHeight = 250;
    static constexpr const char* kFont = kGameFont;

    // Wraps the list layer in a vertical scroll view on this page list.
    void showScrollView(engine::Node* list);

protected:
    // Fills the shared fields; called first by every page's building step.
    void fillBaseFields();
    // An empty list layer of the page's own height.
    engine::RefPtr<engine::Layer> makeList(float height) const;
    // The black panel behind the list, its top at top - 250.
    void showPanel(float height);
    // The panel's height when the page does not fix its own: the room between header and footer.
    float viewHeight() const { return visibleSize_.height - kFooterHeight - kHeaderHeight; }

    // The page's scroll view (null before it exists).
    engine::ScrollView* scrollView() const;

    // The screen the page list stands on: windows and replays go there.
    engine::Node* screen() const { return getParent(); }

    // Labels of the pages: the game's font, a grey outline of width 1.
    static engine::RefPtr<engine::Label> outlinedLabel(const std::string& text, float size);
    // A titled section bar: the ribbon at (25, y + 15), the caption at (40, y).
    static void addSectionTitle(engine::Node* list, const std::string& caption, float captionY);
    // "n/d(p%)" with p truncated, right-aligned at (400, y).
    static void addAchievement(engine::Node* list, int reached, int total, float y);


    DataManager* data_ = nullptr;
};
