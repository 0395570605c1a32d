#pragma once
// A short notice over the running screen that the game could not be saved: a dark band
// with two lines, faded in and out over a few seconds. It takes no touches, so play goes on
// beneath it.
#include "engine/Node.h"

class SaveNotice : public engine::Node {
public:
    static constexpr int kTag = 254;
    static constexpr int kZOrder = 1000;  // above every window and the quit confirmation
    static constexpr float kShownSeconds = 4;

    static engine::RefPtr<SaveNotice> create();
    // Puts the notice on the running scene; false when no scene runs.
    static bool showOnRunningScene();
    bool init() override;
    const char* typeName() const override { return "SaveNotice"; }
};
