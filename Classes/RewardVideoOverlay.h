#pragma once
// The desktop's stand-in for a reward video: a dimmed screen with a moving picture and a
// progress bar for a few seconds. Watched to the end it calls `onWatched` and goes; the
// close box in its corner ends it early without a reward. It swallows every touch.
#include <functional>

#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Layer.h"

class RewardVideoOverlay : public engine::Layer {
public:
    static engine::RefPtr<RewardVideoOverlay> create(float seconds, std::function<void()> onWatched);
    using engine::Layer::init;
    bool init(float seconds, std::function<void()> onWatched);
    const char* typeName() const override { return "RewardVideoOverlay"; }

    void onEnter() override;
    void update(float dt) override;
    // Ends the video without its reward.
    void close();

    float getLength() const { return length_; }
    float getElapsed() const { return elapsed_; }
    // Whole seconds still to watch, as the picture shows them.
    int getSecondsLeft() const;
    // Where a tap closes the video, in the overlay's (the scene's) coordinates.
    engine::Rect getCloseBox() const;

private:
    void showProgress();

    float length_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    std::function<void()> onWatched_;
    engine::LayerColor* picture_ = nullptr;
    engine::LayerColor* progress_ = nullptr;
    engine::LayerColor* closeBox_ = nullptr;
    engine::Label* countdown_ = nullptr;
    float progressWidth_ = 0;
};
