#pragma once
// Where a screen's nodes may stand: the visible part of the design area and the window size.
// Under the show-all policy these never change while the game runs, so every screen, panel
// and window reads them once, when it is made.
#include "engine/Math.h"

class ScreenGeometry {
protected:
    ScreenGeometry();

    float top() const { return visibleSize_.height + visibleOrigin_.y; }
    float right() const { return visibleSize_.width + visibleOrigin_.x; }
    float centreX() const { return visibleSize_.width / 2 + visibleOrigin_.x; }
    float centreY() const { return visibleSize_.height / 2 + visibleOrigin_.y; }
    engine::Vec2 centre() const { return {centreX(), centreY()}; }

    engine::Size visibleSize_;
    engine::Size winSize_;
    engine::Vec2 visibleOrigin_;
};
