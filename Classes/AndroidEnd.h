#pragma once
// The quit question of the shop floor's back key: yes ends the app, no shrinks the dialog
// away. It sits in a Modal (tag 253), which keeps the shop floor from reacting meanwhile.
#include "ScreenGeometry.h"
#include "engine/Layer.h"

class AndroidEnd : public engine::LayerColor, protected ScreenGeometry {
public:
    static constexpr int kTag = 253;  // above an open window (252)
    static constexpr uint8_t kAlpha = 120;

    static engine::RefPtr<AndroidEnd> create() { return engine::makeRef<AndroidEnd>(); }
    bool init() override;
    const char* typeName() const override { return "AndroidEnd"; }

    // The back key's answer on the shop floor: opens the question, or ends the app when it
    // is already open.
    static void onBackKey(engine::Node* shopFloor);

private:
    void onYes();
    void onNo();

};
