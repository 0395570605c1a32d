/*
 * Runs per-frame updates and keyed timers for their targets, and holds functions posted for the
 * main thread. While update() is running, unscheduling a key or a target only marks entries dead;
 * compact() erases them when the outermost pass ends, so the loops can go on by index. The entry
 * lists have no lock and belong to the thread that calls update(). Only queue_ is guarded, so
 * other threads can post to it.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include "engine/Node.h"

namespace engine {

namespace {
// Frame times are sums of 1/60; compare with a little slack so "after 1.5 s" is exact
// to the frame.
constexpr double kSlack = 1e-6;
}  // namespace

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    for (auto& u : updates_)
        if (u.target == target && !u.dead) return;
    updates_.push_back({target, paused, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u.target == target) u.dead = true;
    if (!updating_) compact();
}

void Scheduler::schedule(std::function<void(float)> callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) {
            // Rescheduling an existing key only changes its timing.
            t->interval = interval;
            t->repeat = repeat;
            t->delay = delay;
            // The callback is replaced as well, while elapsed, fired and delayDone keep their
            // values: a timer under way does not start over.
            t->callback = std::move(callback);
            return;
        }
    }
    auto t = std::make_unique<Timer>();
    t->callback = std::move(callback);
    t->target = target;
    t->key = key;
    t->interval = std::max(0.f, interval);
    t->delay = std::max(0.f, delay);
    t->repeat = repeat;
    t->paused = paused;
    // With a delay, the first run comes when the delay ends and the interval counts from there.
    // Without one, the first run waits a full interval.
    t->delayDone = t->delay <= 0;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->dead = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
    for (auto& u : updates_)
        if (u.target == target) u.dead = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    // Callbacks may own nodes whose destructors unschedule: release them outside the lists.
    auto timers = std::move(timers_);
    timers_.clear();
    updates_.clear();
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queued.swap(queue_);
    }
    timers.clear();
    // Destroyed after the lock is released, because a destructor in here may post to the queue and
    // need the same mutex.
    queued.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->target == target && t->key == key; });
}

void Scheduler::pauseTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
    for (auto& u : updates_)
        if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = false;
    for (auto& u : updates_)
        if (u.target == target) u.paused = false;
}

void Scheduler::update(float dt) {
    // A callback may call update() again. The inner pass must not compact, or the outer loop's
    // indexes would point at other entries.
    bool outer = !updating_;
    updating_ = true;
    // Entries added during this frame wait for the next one.
    size_t nUpdates = updates_.size();
    for (size_t i = 0; i < nUpdates; ++i) {
        if (updates_[i].dead || updates_[i].paused) continue;
        // Holds the node through its own update, even if that update removes it from the tree.
        RefPtr<Node> keep(updates_[i].target);
        keep->update(dt);
    }
    size_t nTimers = timers_.size();
    for (size_t i = 0; i < nTimers; ++i) {
        // The timer has its own allocation, so this pointer stays good when a callback schedules
        // more and the vector moves its storage.
        Timer* t = timers_[i].get();
        if (t->dead || t->paused) continue;
        t->elapsed += dt;
        if (!t->delayDone) {
            if (t->elapsed + kSlack < t->delay) continue;
            t->delayDone = true;
            t->elapsed -= t->delay;
            if (t->elapsed < 0) t->elapsed = 0;
        } else {
            if (t->elapsed + kSlack < t->interval) continue;
            // The rest is carried over, and a timer runs once per update at most: an interval of
            // 0.5 with a dt of 1.2 runs once, keeps 0.7 and runs again next frame.
            t->elapsed -= t->interval;
            if (t->elapsed < 0) t->elapsed = 0;
        }
        // fired counts the runs before this one, so a repeat of 2 gives three runs, the last when
        // fired is 2.
        bool last = t->repeat != kRepeatForever && t->fired >= t->repeat;
        ++t->fired;
        if (last) t->dead = true;
        // The callback may unschedule anything, this timer included; copy it first.
        auto cb = t->callback;
        cb(dt);
    }
    if (outer) {
        updating_ = false;
        compact();
    }
}

void Scheduler::compact() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& u) { return u.dead; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }), timers_.end());
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Scheduler::drainMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        work.swap(queue_);
    }
    // Runs without the lock, so a function may post another one, which then waits for the next
    // drain.
    for (auto& fn : work) fn();
}

}  // namespace engine
