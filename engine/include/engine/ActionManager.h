#pragma once
// Steps every running action once per frame. Safe when an action or its callback removes
// its own node, other nodes or actions in the middle of the step.
#include <memory>
#include <unordered_map>
#include <vector>
#include "engine/Action.h"

namespace engine {

class Node;

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Entry {
        Node* target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool dead = false;
    };
    Entry* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    bool updating_ = false;
};

}  // namespace engine
