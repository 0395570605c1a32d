#pragma once
// The picture story of the very first start: pages that leave by a tap or by themselves,
// a closing scroll, a blinking tap hint and a skip button. Ends on the shop floor.
#include "GameScreen.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class Opening : public GameScreen {
public:
    enum Tag {
        kTagPage = 1,
        kTagScroll = 2,
        kTagHint = 3,
        kTagSkip = 10,
    };
    static constexpr unsigned kLastSinglePage = 8;
    static constexpr unsigned kScrollPage = 9;
    static constexpr unsigned kFinished = 10;
    static constexpr float kPageDelay = 0.5f;
    static constexpr float kScrollSeconds = 2.0f;
    static constexpr float kBlinkHalf = 0.5f;

    static engine::RefPtr<Opening> create() { return engine::makeRef<Opening>(); }
    bool init() override;
    const char* typeName() const override { return "Opening"; }

    void showNextPage();
    void startGame();

    unsigned getPageCounter() const { return page_; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Picture page `page` (op_NN) turns by itself after a moment instead of waiting for a tap.
    static bool leavesByItself(unsigned page) { return page == 1 || page == 3 || page == 5; }

private:
    void addSkipButton();
    void addHint();
    void showHint();
    void hideHint();
    void showScroll();

    unsigned page_ = 0;
    bool touchEnabled_ = true;
};
