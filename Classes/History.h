#pragma once
// The collection book: three pages (customers, events, the shop's looks) shown one at a
// time under three tabs, with arrows at the screen's edges to step between them.
#include "engine/Event.h"
#include "GameScreen.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class DataManager;

class History : public GameScreen {
public:
    static constexpr int kPages = 3;
    enum Tag {
        kTagVeil = 70,
        kTagStripe = 71,
        kTagPage = 72,
        kTagTabPicture = 74,
        kTagTabCustomer = 75,
        kTagTabStory = 76,
        kTagTabStore = 77,
        kTagNextArrow = 227,
        kTagBackArrow = 228,
        kTagFooter = GameScreen::kTagFooter,
        kTagWindow = 252,
    };

    static engine::RefPtr<History> create() { return engine::makeRef<History>(); }
    bool init() override;
    const char* typeName() const override { return "History"; }

    void showBg();
    void showTab();
    void showRArrow(int page);
    void showLArrow(int page);
    // Builds page 0, 1 or 2 anew in place of the one shown, with the button sound.
    void showPage(int page);

private:
    static engine::RefPtr<engine::Layer> makePage(int page);
    void showTabPicture(int page);
    void onKeyReleased(engine::KeyCode key) override;
    void onBackKey() override;


    DataManager* data_ = nullptr;
};
