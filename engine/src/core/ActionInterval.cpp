/*
 * Actions that change a node over time, and the containers that combine them. A plain action notes
 * the node's state in startWithTarget(), and step() turns elapsed time into a fraction from 0 to 1
 * for update(). Sequence, Spawn and Repeat override step() to drive their children instead. Each
 * step() returns the frame time it did not use, which lets the next action start within the same
 * frame. startWithTarget() must come before step(), and an action can be started again after it
 * ends.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include "engine/Node.h"

namespace engine {

namespace {
// Frame times are sums of 1/60: allow a little slack so a 1 s action ends on frame 60.
constexpr double kSlack = 1e-6;

}  // namespace

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

// A 1 s action at 0.9 s given 0.25 s calls update(1) and returns 0.15. A duration of zero ends on
// the first step, before the division below.
double ActionInterval::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ + kSlack >= duration_) {
        update(1);
        done_ = true;
        // Within the slack the elapsed time can be just short of the duration, and the difference
        // would be negative.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

// --- DelayTime ---
RefPtr<DelayTime> DelayTime::create(float d) {
    RefPtr<DelayTime> p(new DelayTime());
    p->setDuration(d);
    return p;
}

// --- MoveBy / MoveTo ---
RefPtr<MoveBy> MoveBy::create(float d, const Vec2& delta) {
    RefPtr<MoveBy> p(new MoveBy());
    p->setDuration(d);
    p->delta_ = delta;
    return p;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ is the position this action last knew; a difference from it in update() is
    // somebody else's move.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Another action may have moved the node meanwhile: carry its change along.
    Vec2 current = target_->getPosition();
    // If this action put the node at x = 10 and it now stands at 13, the start shifts by 3 and so
    // does the end point.
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

RefPtr<MoveTo> MoveTo::create(float d, const Vec2& position) {
    RefPtr<MoveTo> p(new MoveTo());
    p->setDuration(d);
    p->end_ = position;
    return p;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is fixed here, at the start; update() then works as for a relative move, so
    // outside changes shift the final position too.
    delta_ = end_ - target->getPosition();
}

// --- BezierBy ---
namespace {
// Cubic Bezier curve: the result is a at t = 0 and d at t = 1, with b and c pulling it in between.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

RefPtr<BezierBy> BezierBy::create(float d, const BezierConfig& config) {
    RefPtr<BezierBy> p(new BezierBy());
    p->setDuration(d);
    p->config_ = config;
    return p;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    const auto& c = config_;
    // The curve begins at 0 because its points are offsets from the node's starting position.
    Vec2 offset(bezierAt(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                bezierAt(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
    Vec2 current = target_->getPosition();
    start_ += current - previous_;
    Vec2 next = start_ + offset;
    target_->setPosition(next);
    previous_ = next;
}

RefPtr<FiniteTimeAction> BezierBy::reverse() const {
    BezierConfig r;
    // The same curve run backwards: the control points swap places and are measured from the old
    // end. Points (1,2), (3,2) and end (4,0) become (-1,2), (-3,2) and end (-4,0).
    r.endPosition = -config_.endPosition;
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    return create(float(duration_), r);
}

// --- ScaleTo / ScaleBy ---
RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    RefPtr<ScaleTo> p(new ScaleTo());
    p->setDuration(d);
    p->endX_ = sx;
    p->endY_ = sy;
    return p;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Computed from the starting scale, so a scale set by others in the meantime is overwritten,
    // unlike the moves above.
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

RefPtr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    RefPtr<ScaleBy> p(new ScaleBy());
    p->setDuration(d);
    p->endX_ = sx;
    p->endY_ = sy;
    return p;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Here endX_ is a factor, not a final scale: a start of 2 and a factor of 1.5 give a change of
    // 1 and end at 3.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// --- RotateBy / RotateTo ---
RefPtr<RotateBy> RotateBy::create(float d, float degrees) {
    RefPtr<RotateBy> p(new RotateBy());
    p->setDuration(d);
    p->angle_ = degrees;
    return p;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Based on the starting angle in each frame, so rounding errors do not add up.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

RefPtr<RotateTo> RotateTo::create(float d, float degrees) {
    RefPtr<RotateTo> p(new RotateTo());
    p->setDuration(d);
    p->end_ = degrees;
    return p;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    // Takes the plain difference, not the shorter way round: from 350 to 10 the node turns back by
    // 340 degrees.
    if (target_) target_->setRotation(start_ + (end_ - start_) * t);
}

// --- FadeTo / FadeIn / FadeOut ---
RefPtr<FadeTo> FadeTo::create(float d, uint8_t opacity) {
    RefPtr<FadeTo> p(new FadeTo());
    p->setDuration(d);
    p->to_ = opacity;
    return p;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Worked out in float so that fading down gives a negative difference; from 255 to 0 at the
    // halfway point the value is 127.5, stored as 128.
    float v = from_ + (float(to_) - float(from_)) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))));
}

RefPtr<FadeIn> FadeIn::create(float d) {
    RefPtr<FadeIn> p(new FadeIn());
    p->setDuration(d);
    p->to_ = 255;
    return p;
}

RefPtr<FiniteTimeAction> FadeIn::reverse() const { return FadeOut::create(float(duration_)); }

RefPtr<FadeOut> FadeOut::create(float d) {
    RefPtr<FadeOut> p(new FadeOut());
    p->setDuration(d);
    p->to_ = 0;
    return p;
}

// --- TintTo ---
RefPtr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    RefPtr<TintTo> p(new TintTo());
    p->setDuration(d);
    p->to_ = {r, g, b};
    return p;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Blends one colour channel: from 200 to 100 at t = 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (float(b) - float(a)) * t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

// --- Blink ---
RefPtr<Blink> Blink::create(float d, int blinks) {
    RefPtr<Blink> p(new Blink());
    p->setDuration(d);
    // At least one, since update() divides by it.
    p->times_ = std::max(1, blinks);
    return p;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept so that a node that was hidden before the blinking is hidden again after it.
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_ || t >= 1) {
        if (target_) target_->setVisible(originalVisible_);
        return;
    }
    // Each blink: hidden for the first half of its slice, shown for the second.
    float slice = 1.0f / float(times_);
    // With two blinks a slice is 0.5: t = 0.3 is past 0.25 and shown, t = 0.6 is 0.1 into the
    // second slice and hidden.
    float m = std::fmod(t, slice);
    target_->setVisible(m >= slice / 2);
}

void Blink::stop() {
    // Stopping halfway could leave the node hidden, so its visibility is put back while the target
    // is still at hand.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- Sequence ---
RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    RefPtr<Sequence> p(new Sequence());
    // step() and reverse() use the entries without a null check, so nulls are dropped here.
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    double total = 0;
    for (auto& a : actions) total += a->getDuration();
    p->setDuration(static_cast<float>(total));
    p->actions_ = std::move(actions);
    return p;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Runs the children in order, each on the time the one before left over. With children of 0.1 s
// and 0.2 s and a step of 0.25, the first returns 0.15 and the second is 0.15 s in when the frame
// ends. An empty sequence is done at once and returns all of dt.
double Sequence::step(double dt) {
    double remaining = dt;
    while (current_ < actions_.size()) {
        Node* target = target_;
        if (!target) return 0;
        // A reference of its own keeps the child alive through its step.
        auto action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target);
            currentStarted_ = true;
        }
        double left = action->step(remaining);
        if (!action->isDone()) return 0;
        action->stop();
        // The step may have stopped this sequence (the node removed itself).
        if (!target_) return 0;
        ++current_;
        currentStarted_ = false;
        remaining = left;
    }
    done_ = true;
    return remaining;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped in step(), later ones have
    // not been started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    ActionInterval::stop();
}

RefPtr<FiniteTimeAction> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> r;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto rev = (*it)->reverse();
        // One child that cannot be reversed makes the whole sequence irreversible.
        if (!rev) return nullptr;
        r.push_back(rev);
    }
    return create(std::move(r));
}

// --- Spawn ---
RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    RefPtr<Spawn> p(new Spawn());
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    double longest = 0;
    // The children run side by side, so the longest one sets the duration.
    for (auto& a : actions) longest = std::max(longest, a->getDuration());
    p->setDuration(static_cast<float>(longest));
    p->actions_ = std::move(actions);
    return p;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One flag per child, so that a finished one is neither stepped nor stopped again.
    running_.assign(actions_.size(), true);
    for (auto& a : actions_) a->startWithTarget(target);
}

double Spawn::step(double dt) {
    double leftover = dt;
    bool all = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        // A child stepped earlier in this loop may have ended the whole action.
        if (!target_) return 0;
        double left = actions_[i]->step(dt);
        if (actions_[i]->isDone()) {
            running_[i] = false;
            actions_[i]->stop();
            // The child that ends last has the least time left: 0.1 s and 0.2 s children in a 0.25
            // s step leave 0.15 and 0.05, and 0.05 is returned.
            leftover = std::min(leftover, left);
        } else {
            all = false;
        }
    }
    if (!all) return 0;
    done_ = true;
    return leftover;
}

void Spawn::stop() {
    // The flags are empty before the first start, hence the size check.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < running_.size() && running_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

RefPtr<FiniteTimeAction> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> r;
    for (auto& a : actions_) {
        auto rev = a->reverse();
        if (!rev) return nullptr;
        r.push_back(rev);
    }
    return create(std::move(r));
}

// --- Repeat ---
RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
    RefPtr<Repeat> p(new Repeat());
    p->inner_ = action;
    p->times_ = times;
    // A missing inner action counts as zero length, and step() then finishes at once.
    p->setDuration(action ? static_cast<float>(action->getDuration() * times) : 0.f);
    return p;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_count_ = 0;
    innerStarted_ = false;
}

// Leftover time flows from round to round, so several short rounds can finish in one frame; times_
// bounds the loop even when the inner action takes no time.
double Repeat::step(double dt) {
    double remaining = dt;
    while (inner_ && done_count_ < times_) {
        if (!target_) return 0;
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double left = inner_->step(remaining);
        if (!inner_->isDone()) return 0;
        inner_->stop();
        // Cleared so that the next pass starts the inner action afresh and stop() does not stop it
        // twice.
        innerStarted_ = false;
        ++done_count_;
        remaining = left;
    }
    done_ = true;
    return remaining;
}

void Repeat::stop() {
    if (innerStarted_ && inner_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

RefPtr<FiniteTimeAction> Repeat::reverse() const {
    auto rev = inner_ ? inner_->reverse() : nullptr;
    return rev ? create(rev.get(), times_) : nullptr;
}

// The inner action is cloned too, because it holds its own progress; two repeats sharing it would
// advance and restart each other's rounds.
RefPtr<FiniteTimeAction> Repeat::cloneFinite() const {
    return create(inner_ ? inner_->cloneFinite().get() : nullptr, times_);
}

}  // namespace engine
