#pragma once
// Actions change a node over time. step() consumes frame time and, once the action is
// done, hands back what it did not use, so a sequence never loses a frame's remainder.
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; done_ = false; }
    // Advances by dt seconds. Returns the unused part of dt when the action finished
    // during this step (0 when it is still running).
    virtual double step(double dt) = 0;
    virtual bool isDone() const { return done_; }
    // Called once when the action is removed (done or stopped).
    virtual void stop() { target_ = nullptr; }
    virtual RefPtr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;

private:
    int tag_ = kInvalidTag;
};

// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    // The action that undoes this one; null when there is none.
    virtual RefPtr<FiniteTimeAction> reverse() const { return nullptr; }
    RefPtr<Action> clone() const override { return cloneFinite(); }
    virtual RefPtr<FiniteTimeAction> cloneFinite() const = 0;

protected:
    double duration_ = 0;
};

// Runs an action again and again without end.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RefPtr<Action> clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
