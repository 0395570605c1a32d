/*
 * Turns elapsed time into changes of a node, through timed actions and through groups that run
 * other actions. A plain action advances in the step it inherits from ActionInterval and applies
 * its effect in update, which takes progress rather than seconds. Sequence, Spawn and Repeat
 * override step instead, hand time to the actions they hold, and leave update empty. An action
 * carries its target and progress in itself, so it must be started before it is stepped, and a
 * second node needs a clone. Clones are built from the creation parameters, not from the progress
 * made.
 */
#pragma once
// Actions that last a given time.
#include <initializer_list>
#include <string>
#include <vector>
#include "engine/Action.h"
#include "engine/Math.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double getElapsed() const { return elapsed_; }
    // t goes from 0 to 1 over the duration.
    virtual void update(float t) = 0;

protected:
    // Negative values and NaN fail the comparison and become 0, so a duration of -1 is stored as
    // 0. Zero is therefore a legal duration, and code dividing elapsed_ by duration_ has to allow
    // for it.
    void setDuration(double d) { duration_ = d > 0 ? d : 0; }
    double elapsed_ = 0;
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float d);
    // Waiting changes nothing on the node, but update is pure in the base and must be defined for
    // the class to be created.
    void update(float) override {}
    RefPtr<FiniteTimeAction> reverse() const override { return create(float(duration_)); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_)); }
};

// Relative moves stack: two moves on one node add up.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float d, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<FiniteTimeAction> reverse() const override { return create(float(duration_), -delta_); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), delta_); }

protected:
    // previous_ is kept beside start_ so that stacking works: the node's position less previous_
    // is what others moved it by since the last update.
    Vec2 delta_, start_, previous_;
};

// Inherits update from MoveBy, which works on an offset, so starting has to turn end_ into delta_:
// a node at x 10 sent to x 30 needs a delta of 20.
class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float d, const Vec2& position);
    void startWithTarget(Node* target) override;
    // Without this override MoveBy's reverse would be inherited and return a move by -delta_, an
    // offset that depends on where the node stood at the start.
    RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), end_); }

private:
    Vec2 end_;
};

// For BezierBy all three points are offsets from the node's position at the start, so the curve's
// first point is implied and not stored.
struct BezierConfig {
    Vec2 controlPoint1, controlPoint2, endPosition;
};

// Cubic Bézier path relative to the start position; stacks like MoveBy.
class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float d, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Runs the same curve backwards, ending where the forward curve started.
    RefPtr<FiniteTimeAction> reverse() const override;
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), config_); }

private:
    BezierConfig config_;
    Vec2 start_, previous_;
};

// Has no reverse of its own, so the base's null stands; callers reversing an arbitrary action must
// check for it.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float d, float s) { return create(d, s, s); }
    static RefPtr<ScaleTo> create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), endX_, endY_); }

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float d, float s) { return create(d, s, s); }
    static RefPtr<ScaleBy> create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    // Here endX_ and endY_ are factors, and the inverse undoes them: 2 becomes 0.5. They must
    // still hold the factors after a start, since reverse and cloneFinite read them.
    RefPtr<FiniteTimeAction> reverse() const override { return create(float(duration_), 1 / endX_, 1 / endY_); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), endX_, endY_); }
};

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<FiniteTimeAction> reverse() const override { return create(float(duration_), -angle_); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), angle_); }

private:
    float angle_ = 0, start_ = 0;
};

class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), end_); }

private:
    float end_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), to_); }

protected:
    uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float d);
    // Defined outside the class because FadeOut is not yet declared here.
    RefPtr<FiniteTimeAction> reverse() const override;
    // FadeTo's version would return a plain FadeTo, whose reverse is null.
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_)); }
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float d);
    RefPtr<FiniteTimeAction> reverse() const override { return FadeIn::create(float(duration_)); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_)); }
};

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float d, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), to_.r, to_.g, to_.b); }

private:
    Color3B from_, to_;
};

// n blinks (each a hide and a show) spread evenly over the duration; the node's
// visibility is restored when the action stops.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float d, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<FiniteTimeAction> reverse() const override { return create(float(duration_), times_); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), times_); }

private:
    int times_ = 1;
    // Has to be read from the node at the start, before the first hide, as stop puts it back.
    bool originalVisible_ = true;
};

// What Sequence and Spawn share: made from a list of actions, given as a vector or as
// arguments (all plain or all counted pointers), and cloned action by action.
template <class Group>
class ActionGroup : public ActionInterval {
public:
    template <class... A>
    static RefPtr<Group> create(A*... actions) {
        // Ends in the group's own create taking a vector. That overload hides these templates in
        // the derived class, hence the using declarations in Sequence and Spawn.
        return Group::create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
    }
    template <class... A>
    static RefPtr<Group> create(const RefPtr<A>&... actions) {
        return Group::create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions.get())...});
    }
    RefPtr<FiniteTimeAction> cloneFinite() const override {
        std::vector<RefPtr<FiniteTimeAction>> c;
        // The children are cloned too, not shared: each holds one target and one progress, so two
        // groups stepping the same child would disturb each other. Entries must not be null.
        for (auto& a : actions_) c.push_back(a->cloneFinite());
        return Group::create(std::move(c));
    }

protected:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

// Runs actions one after another; time left over by one goes to the next.
class Sequence : public ActionGroup<Sequence> {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    using ActionGroup<Sequence>::create;
    void startWithTarget(Node* target) override;
    // With actions of 0.3 s and 0.5 s, a first step of 0.4 s finishes the first, which returns 0.1
    // s, and that goes to the second in the same step.
    double step(double dt) override;
    void update(float) override {}
    void stop() override;
    RefPtr<FiniteTimeAction> reverse() const override;

private:
    size_t current_ = 0;
    // Kept apart from current_ because the action at that index may be reached but not started
    // yet.
    bool currentStarted_ = false;
};

// Runs actions together; lasts as long as the longest.
class Spawn : public ActionGroup<Spawn> {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    using ActionGroup<Spawn>::create;
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float) override {}
    void stop() override;
    RefPtr<FiniteTimeAction> reverse() const override;

private:
    // One flag an action, since shorter ones finish while the longest still runs and must not be
    // stepped again.
    std::vector<bool> running_;
};

// Runs an action n times.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float) override {}
    void stop() override;
    RefPtr<FiniteTimeAction> reverse() const override;
    RefPtr<FiniteTimeAction> cloneFinite() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
    // done_count_ counts finished runs of inner_, whereas the inherited done_ tells whether the
    // whole repeat is over.
    unsigned times_ = 1, done_count_ = 0;
    // The same inner_ object serves every run, so it has to be started afresh for each one to
    // reset its progress.
    bool innerStarted_ = false;
};

}  // namespace engine
