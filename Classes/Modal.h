#pragma once
// The translucent layer under every window: darkens the screen and keeps every touch from
// reaching what lies beneath. The window's own nodes are its children, so they stay touchable.
#include "engine/Layer.h"

class Modal : public engine::LayerColor {
public:
    static constexpr int kTag = 252;  // the one open window of a screen
    static constexpr uint8_t kAlpha = 150;

    static engine::RefPtr<Modal> create() { return engine::makeRef<Modal>(); }
    bool init() override { return initWithAlpha(kAlpha); }
    const char* typeName() const override { return "Modal"; }

protected:
    // A window that is its own modal layer (the settings) darkens by its own amount.
    bool initWithAlpha(uint8_t alpha);
};
