/*
 * Holds what one receiver of events wants called, together with the state of its registration. A
 * subclass fixes the type in its constructor and adds callbacks for that kind of event.
 * EventDispatcher is a friend because registration, pausing, node and priority have getters here
 * but no setters.
 */
#pragma once
#include <functional>
#include <set>
#include <string>
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };
    explicit EventListener(Type t) : type_(t) {}
    Type getType() const { return type_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    // Dispatcher bookkeeping.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }

private:
    friend class EventDispatcher;
    Type type_;
    // Pausing is kept apart from enabling, so a resume need not overwrite what the owner chose
    // through setEnabled().
    bool enabled_ = true, registered_ = false, paused_ = false;
    // A plain pointer that does not keep the node alive, so it must be cleared or dropped before
    // the node is destroyed.
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t arrival_ = 0;
};

// One touch at a time; a listener that answers true on began claims the touch and
// alone receives its moved/ended/cancelled; with swallowing on, nobody after it sees it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create() { return new EventListenerTouchOneByOne(); }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    // These four start empty, and calling an empty std::function throws, so each must be tested
    // before it is called.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    // Holds touch ids; being a set, it keeps an id once even if inserted twice, so one erase
    // removes it.
    std::set<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create() { return new EventListenerKeyboard(); }
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
public:
    static RefPtr<EventListenerCustom> create(std::string name, std::function<void(EventCustom*)> cb) {
        return new EventListenerCustom(std::move(name), std::move(cb));
    }
    // Both arguments are taken by value and moved into the members. The name has no setter, so
    // listening for another name takes another listener.
    EventListenerCustom(std::string name, std::function<void(EventCustom*)> cb)
        : EventListener(Type::Custom), name_(std::move(name)), callback_(std::move(cb)) {}
    const std::string& getEventName() const { return name_; }

private:
    friend class EventDispatcher;
    std::string name_;
    std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
