#pragma once
// The statistics screen: six totals of the player's job on one panel over the shop.
#include <array>
#include <string>

#include "engine/Event.h"
#include "GameScreen.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class Detail : public GameScreen {
public:
    enum Tag {
        kTagVeil = 70,
        kTagStripe = 71,
        kTagPanel = 72,
        kTagFooter = GameScreen::kTagFooter,
    };
    static constexpr float kPanelWidth = 550;
    static constexpr float kPanelHeight = 450;
    static constexpr int kRows = 6;
    static const std::array<const char*, kRows> CAPTIONS;

    static engine::RefPtr<Detail> create() { return engine::makeRef<Detail>(); }
    bool init() override;
    const char* typeName() const override { return "Detail"; }

    void showBg();
    void showTitle(engine::Node* panel);
    void showLabel(engine::Node* panel);

private:
    // The values in row order, as shown.
    static std::array<std::string, kRows> rowValues();
    void onBackKey() override;

};
