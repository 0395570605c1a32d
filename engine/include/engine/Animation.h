#pragma once
// Frame animations: a list of frames shown for a delay each, a number of times, run on a
// sprite by the Animate action.
#include <string>
#include <vector>
#include "engine/ActionInterval.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Sprite;

class Animation : public Ref {
public:
    static RefPtr<Animation> create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, unsigned loops = 1);
    // Frames from the sprite-frame cache; names that are missing are logged and left out.
    static RefPtr<Animation> createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                        unsigned loops = 1);
    void addSpriteFrame(SpriteFrame* frame) { if (frame) frames_.emplace_back(frame); }
    bool addSpriteFrameWithFile(const std::string& file);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned l) { loops_ = l; }
    // Show the sprite's own frame again when the animation stops.
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    float getDuration() const { return float(frames_.size()) * delay_ * float(loops_); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<FiniteTimeAction> reverse() const override;
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(animation_.get()); }
    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return current_; }

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int current_ = -1;
};

}  // namespace engine
