#pragma once
// The wait before the first screen: a spinning ring, a bowl that turns into the first dish,
// and the choice between the opening story (very first start) and the shop floor.
#include "GameScreen.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class Loading : public GameScreen {
public:
    enum Tag {
        kTagShutter = 16,
        kTagRing = 22,
        kTagBowl = 56,
        kTagNotice = 57,
        kTagLoadingText = 58,
    };
    static constexpr float kBowlSeconds = 3.0f;
    static constexpr float kWaitSeconds = 5.0f;
    static constexpr float kRingSeconds = 10.0f;
    static constexpr float kRingDegrees = 2200.0f;
    static constexpr float kTextFrameSeconds = 0.5f;

    static engine::RefPtr<Loading> create() { return engine::makeRef<Loading>(); }
    bool init() override;
    const char* typeName() const override { return "Loading"; }

private:
    void showDish();
    void leave();

};
