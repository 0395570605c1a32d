/*
 * Keeps running actions grouped in one entry per target node and steps them on each update. index_
 * leads from a target to its live entry, while entries_ owns the entries and sets the stepping
 * order. Because a step can add or remove actions, or drop a whole target, removal only empties
 * slots or marks an entry dead, and compact() later erases what is left over. During update() that
 * clean-up waits until the loop is over.
 */
#include "engine/ActionManager.h"

#include <algorithm>
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    // Nothing is stepped any more; let the actions go without touching their targets.
    for (auto& e : entries_)
        for (auto& a : e->actions)
            if (a) a->stop();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e || e->dead) {
        if (e) index_.erase(target);
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        // The paused argument counts only for a new entry; a target that already has a live one
        // keeps its current state.
        fresh->paused = paused;
        e = fresh.get();
        entries_.push_back(std::move(fresh));
        index_[target] = e;
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (!a) continue;
        RefPtr<Action> keep = a;
        // Empty the slot before stop(), so that code reached from stop() no longer finds the
        // action here; keep holds it alive until the call returns.
        a = nullptr;
        keep->stop();
    }
    e->dead = true;
    index_.erase(target);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    // Stopping may destroy nodes, which come back here: work on a snapshot of targets.
    std::vector<Node*> targets;
    for (auto& e : entries_)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

// Leaves an empty slot and does not compact, so the entry stays in place, perhaps with no actions,
// until a later compact().
void ActionManager::removeAction(Action* action) {
    if (!action || !action->getTarget()) return;
    Entry* e = find(action->getTarget());
    if (!e) return;
    for (auto& a : e->actions) {
        if (a.get() == action) {
            RefPtr<Action> keep = a;
            a = nullptr;
            keep->stop();
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            RefPtr<Action> keep = a;
            a = nullptr;
            keep->stop();
            break;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](const auto& a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Entries and actions added during the step start stepping next frame.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // Entries are heap objects, so e stays valid when an action adds a new target and entries_
        // reallocates.
        Entry* e = entries_[i].get();
        if (e->dead || e->paused) continue;
        RefPtr<Node> keepTarget(e->target);  // an action may remove its own node
        size_t count = e->actions.size();
        for (size_t k = 0; k < count && !e->dead; ++k) {
            RefPtr<Action> action = e->actions[k];
            if (!action) continue;
            action->step(dt);
            if (e->dead) break;
            // The step may already have removed, and so stopped, this action. Only a slot that
            // still holds it needs clearing, which keeps stop() from running twice.
            if (action->isDone() && k < e->actions.size() && e->actions[k] == action) {
                e->actions[k] = nullptr;
                action->stop();
            }
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (auto& e : entries_) {
        // The target of a dead entry may already have a fresh entry in index_, which erasing by
        // target would lose.
        if (e->dead) continue;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->actions.empty()) {
            e->dead = true;
            index_.erase(e->target);
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                   entries_.end());
}

}  // namespace engine
