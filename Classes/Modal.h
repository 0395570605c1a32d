#pragma once
// The translucent layer under every window: darkens the screen and keeps every touch from
// reaching what lies beneath. The window's own nodes are its children, so they stay touchable.
#include "engine/Layer.h"

class Modal : public engine::LayerColor {
public:
    static constexpr int kTag = 252;  // the one open window of a screen
    static constexpr uint8_t kAlpha = 150;

    static engine::RefPtr<Modal> create() { return engine::makeRef<Modal>(); }
    bool init() override;
    const char* typeName() const override { return "Modal"; }
};
