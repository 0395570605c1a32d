/*
 * Builds frame animations and plays them on a sprite. An Animation holds the frames and their
 * delay. An Animate shares it and on each update picks a frame from the time elapsed, touching the
 * sprite only when the frame changes. stop can give the sprite back the frame it had at the start.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

RefPtr<Animation> Animation::create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, unsigned loops) {
    RefPtr<Animation> a(new Animation());
    for (auto& f : frames)
        if (f) a->frames_.push_back(f);
    // A negative delay becomes 0, with which Animate shows only the last frame.
    a->delay_ = std::max(0.f, delayPerUnit);
    a->loops_ = loops;
    return a;
}

RefPtr<Animation> Animation::createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                        unsigned loops) {
    auto& cache = Director::getInstance()->getSpriteFrameCache();
    std::vector<RefPtr<SpriteFrame>> frames;
    for (const auto& n : names) {
        // A missing name is logged and skipped, so the frames after it move up one place.
        if (SpriteFrame* f = cache.getSpriteFrameByName(n)) frames.emplace_back(f);
        else log("sprite frame not found: %s", n.c_str());
    }
    return create(std::move(frames), delayPerUnit, loops);
}

bool Animation::addSpriteFrameWithFile(const std::string& file) {
    RefPtr<Texture> t = Director::getInstance()->getTextureCache().addImage(file);
    if (!t) return false;
    auto f = SpriteFrame::create(t.get(), Rect(Vec2(), t->getContentSize()));
    f->setName(file);
    frames_.push_back(f);
    return true;
}

RefPtr<Animate> Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    RefPtr<Animate> a(new Animate());
    a->animation_ = animation;
    // The duration is taken once, here, while update reads the frames from the shared animation.
    // Frames added later can be shown but do not lengthen this action.
    a->setDuration(animation->getDuration());
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update always sets one.
    current_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = (sprite && animation_->getRestoreOriginalFrame()) ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const int n = int(frames.size());
    const double delay = animation_->getDelayPerUnit();
    // The end must show the last frame, but the modulo below would wrap: four frames of 0.5 s at
    // 2.0 s give 4 % 4 = 0.
    int index = n - 1;
    if (t < 1 && delay > 0) {
        // Frame time is a sum of 1/60 s: a little slack lets a 0.5 s frame end on frame 30.
        auto shown = static_cast<long long>(std::floor((elapsed_ + 1e-6) / delay));
        // Further loops start over: at 2.6 s, four frames of 0.5 s give 5 % 4 = 1.
        index = int(shown % n);
    }
    if (index == current_) return;
    current_ = index;
    sprite->setSpriteFrame(frames[size_t(index)].get());
}

void Animate::stop() {
    if (original_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_.get());
    original_ = nullptr;
    ActionInterval::stop();
}

RefPtr<FiniteTimeAction> Animate::reverse() const {
    // Only the list is copied and turned round; the frame objects are shared and the source
    // animation stays as it is.
    std::vector<RefPtr<SpriteFrame>> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    auto a = Animation::create(std::move(frames), animation_->getDelayPerUnit(), animation_->getLoops());
    a->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(a.get());
}

}  // namespace engine
