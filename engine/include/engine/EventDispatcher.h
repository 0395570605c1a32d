#pragma once
// Delivers touches, keys and custom events. Listeners tied to a node are asked topmost
// node first and only while the node is on stage and visible. Adding or removing
// listeners while an event is being dispatched is safe.
#include <string>
#include <vector>
#include "engine/EventListener.h"

namespace engine {

class EventDispatcher {
public:
    // Ordered by the node's place in drawing order (topmost first).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Negative priorities come before the scene-graph listeners, positive ones after.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> cb);
    // Only changes fixed-priority listeners; scene-graph listeners keep their node's order.
    void setPriority(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& name);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Platform input, in design points. touchBegan answers whether a listener took the touch.
    bool touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void keyEvent(KeyCode key, bool pressed);

    // Touches are ignored while disabled (during scene transitions).
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    size_t getListenerCount() const;

private:
    void add(EventListener* listener);
    // Those of a type that `wanted` keeps (all when empty), in the order they are asked.
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Type type,
                                                        const std::function<bool(const EventListener&)>& wanted = {}) const;
    bool dispatchTouch(EventTouch::Code code, int id, Vec2 location);

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<Touch> touches_;
    uint64_t arrivalCounter_ = 0;
    bool touchEnabled_ = true;
};

}  // namespace engine
