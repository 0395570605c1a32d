#pragma once
// Per-frame updates and timers. Targets are nodes (paused while off stage, removed with
// them) or any other owner pointer. Also the queue that hands work from other threads to
// the main thread, drained once per frame.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xfffffffe;

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    // Calls back every `interval` seconds (0: every frame) after `delay`, 1 + repeat times.
    void schedule(std::function<void(float)> callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    // Drops every update, timer and queued piece of work.
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    // One frame: updates in order of registration, then timers.
    void update(float dt);

    // Thread-safe: run `fn` on the main thread during the next frame.
    void performFunctionInMainThread(std::function<void()> fn);
    // Runs what other threads queued; called by the frame loop.
    void drainMainThreadQueue();

private:
    struct UpdateEntry { Node* target; bool paused; bool dead; };
    struct Timer {
        std::function<void(float)> callback;
        const void* target;
        std::string key;
        double interval, delay, elapsed = 0;
        unsigned repeat, fired = 0;
        bool paused, dead = false, delayDone = false;
    };
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    bool updating_ = false;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
