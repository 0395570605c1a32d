/*
 * Actions that do their work in a single step: step() calls the subclass's execute() and gives the
 * whole frame time back, so a sequence can go on to its next action in the same frame.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

double ActionInstant::step(double dt) {
    // Set first, as execute() may release this object; afterwards only the local dt is read.
    done_ = true;
    execute();
    return dt;
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    RefPtr<CallFunc> p(new CallFunc());
    p->fn_ = std::move(fn);
    return p;
}

void CallFunc::execute() {
    if (!fn_) return;
    // The function may stop this action (and release it); keep what it needs alive.
    auto fn = fn_;
    fn();
}

RefPtr<RemoveSelf> RemoveSelf::create() { return new RemoveSelf(); }

void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(true);
}

RefPtr<Show> Show::create() { return new Show(); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}
RefPtr<FiniteTimeAction> Show::reverse() const { return Hide::create(); }

RefPtr<Hide> Hide::create() { return new Hide(); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
