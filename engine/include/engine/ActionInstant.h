#pragma once
// Actions that take no time: they act in the frame in which they are reached.
#include <functional>
#include "engine/Action.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    double step(double dt) override;
    virtual void execute() = 0;
};

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void execute() override;
    RefPtr<FiniteTimeAction> reverse() const override { return create(fn_); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(fn_); }

private:
    std::function<void()> fn_;
};

// Removes the node from its parent (with clean-up), safely in the middle of a step.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();
    void execute() override;
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(); }
};

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void execute() override;
    RefPtr<FiniteTimeAction> reverse() const override;
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void execute() override;
    RefPtr<FiniteTimeAction> reverse() const override { return Show::create(); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(); }
};

}  // namespace engine
