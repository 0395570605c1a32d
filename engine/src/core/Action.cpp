/*
 * Repeats a finite action on its target without end: step() restarts the inner action whenever it
 * is done and spends the rest of the frame on the next round.
 */
#include "engine/Action.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    RefPtr<RepeatForever> p(new RepeatForever());
    p->inner_ = action;
    return p;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

double RepeatForever::step(double dt) {
    double remaining = dt;
    // An inner action that takes no time runs once per frame instead of looping for ever.
    for (int guard = 0; guard < 1000 && target_; ++guard) {
        double left = inner_->step(remaining);
        if (!inner_->isDone() || !target_) return 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        // With a 0.1 s inner action and a 0.25 s frame, two rounds finish and the third starts
        // 0.05 s in.
        if (left <= 0 || inner_->getDuration() <= 0) return 0;
        remaining = left;
    }
    return 0;
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const { return create(inner_->cloneFinite().get()); }

}  // namespace engine
