/*
 * Keeps the registered listeners and delivers touches, keys and custom events to them. Each
 * delivery works on its own sorted list from orderedListeners, so handlers may add or remove
 * listeners while it runs; one added meanwhile waits for the next event. Listeners run by rising
 * fixed priority, with scene graph listeners at 0, topmost node first. A touch is offered around
 * when it begins, and its later phases go only to the listeners that claimed its id. A stopped
 * event goes no further.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// A node's place in the running scene's drawing order (children with negative z, the node,
// the other children) as a key that compares like it, appended to `keys`: per level the
// child's index, doubled, then a mark between the node's negative and other children.
// Children stay sorted by z and arrival, so each index is a binary search. Nothing for a
// node off the running scene.
void appendDrawOrderKey(const Node* node, const Node* scene, std::vector<int64_t>& keys) {
    // Must agree with the order the children are kept in, or the binary search below finds the
    // wrong index.
    auto drawsBefore = [](const RefPtr<Node>& a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    };
    const size_t start = keys.size();
    const auto& own = node->getChildren();
    const auto negatives = std::partition_point(own.begin(), own.end(), [](const auto& c) { return c->getLocalZOrder() < 0; });
    // The odd mark falls between the even child keys. With two negative children they hold 0 and
    // 2, the node itself 3, and the next child 4; with none the node holds -1, ahead of child 0.
    keys.push_back(2 * (negatives - own.begin()) - 1);
    const Node* n = node;
    for (; n != scene && n->getParent(); n = n->getParent()) {
        const auto& siblings = n->getParent()->getChildren();
        keys.push_back(2 * (std::lower_bound(siblings.begin(), siblings.end(), n, drawsBefore) - siblings.begin()));
    }
    // The climb ended at some other root. Dropping the partial key leaves an empty one, which
    // compares lowest, so such a listener is asked after those on stage.
    if (n != scene) {
        keys.resize(start);
        return;
    }
    // The climb collected keys from the leaf up, but comparison must start at the scene. A
    // childless node that is child 1 of the scene's child 0 gives -1, 2, 0, turned into 0, 2, -1.
    // Keys before start belong to other nodes and stay put.
    std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(start), keys.end());
}

// A node counts as its own descendant.
bool isDescendant(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

void EventDispatcher::add(EventListener* listener) {
    // The callers set node and priority before this check, so registering a listener again moves
    // it to the new target without a second entry, and it keeps its arrival number.
    if (!listener || listener->registered_) return;
    listener->registered_ = true;
    listener->arrival_ = ++arrivalCounter_;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // On a node not yet running the listener stays silent until resumeEventListenersForTarget
    // clears the flag.
    listener->paused_ = !node->isRunning();
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    listener->node_ = nullptr;
    // 0 is reserved for the scene graph; keep fixed listeners on either side of it.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->paused_ = false;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> cb) {
    auto l = EventListenerCustom::create(name, std::move(cb));
    addEventListenerWithFixedPriority(l.get(), 1);
    // The list's reference keeps the listener alive after the local one goes.
    return l.get();
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Listeners bound to a node stay at priority 0, where drawing order ranks them.
    if (!listener || listener->node_) return;
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    // Held to the end of the call, so a listener whose last reference was the list's is destroyed
    // only after the erase is done.
    RefPtr<EventListener> keep = *it;
    // A delivery under way may still have this listener in its own list; the cleared flag makes it
    // pass over it.
    keep->registered_ = false;
    keep->node_ = nullptr;
    listeners_.erase(it);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    // Collected first, because removal erases from the list being walked.
    std::vector<RefPtr<EventListener>> gone;
    for (auto& l : listeners_)
        if (l->getType() == EventListener::Type::Custom && static_cast<EventListenerCustom*>(l.get())->name_ == name)
            gone.push_back(l);
    for (auto& l : gone) removeEventListener(l.get());
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    std::vector<RefPtr<EventListener>> gone;
    for (auto& l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isDescendant(l->node_, node)))) gone.push_back(l);
    for (auto& l : gone) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    auto all = listeners_;
    for (auto& l : all) removeEventListener(l.get());
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    // Fixed priority listeners have no node, so pausing a target never touches them.
    for (auto& l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isDescendant(l->node_, node)))) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isDescendant(l->node_, node)))) l->paused_ = false;
}

size_t EventDispatcher::getListenerCount() const { return listeners_.size(); }

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type,
                                                                    const std::function<bool(const EventListener&)>& wanted) const {
    struct Ranked {
        EventListener* listener;
        // Offsets rather than iterators, since keys may reallocate as later listeners append to
        // it.
        size_t keyBegin, keyEnd;  // in keys
    };
    const Node* scene = Director::getInstance()->getRunningScene();
    std::vector<int64_t> keys;
    std::vector<Ranked> ranked;
    for (auto& l : listeners_) {
        if (l->getType() != type || (wanted && !wanted(*l))) continue;
        const size_t begin = keys.size();
        if (l->node_ && scene) appendDrawOrderKey(l->node_, scene, keys);
        ranked.push_back({l.get(), begin, keys.size()});
    }
    // True when a is drawn after b, that is, when b's key compares lower.
    auto above = [&](const Ranked& a, const Ranked& b) {
        return std::lexicographical_compare(keys.begin() + b.keyBegin, keys.begin() + b.keyEnd, keys.begin() + a.keyBegin,
                                            keys.begin() + a.keyEnd);
    };
    // A total order (arrivals are unique), so no stable sort is needed.
    std::sort(ranked.begin(), ranked.end(), [&](const Ranked& ra, const Ranked& rb) {
        const EventListener* a = ra.listener;
        const EventListener* b = rb.listener;
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        if (a->node_ && b->node_) {
            // Drawn later = on top = asked first.
            if (above(ra, rb)) return true;
            if (above(rb, ra)) return false;
            // On the same node the newest listener goes first; among fixed listeners of equal
            // priority, below, the oldest does.
            return a->arrival_ > b->arrival_;
        }
        return a->arrival_ < b->arrival_;
    });
    // Strong references keep a listener alive through the delivery even if a handler removes it.
    std::vector<RefPtr<EventListener>> result;
    result.reserve(ranked.size());
    for (const auto& r : ranked) result.emplace_back(r.listener);
    return result;
}

namespace {
// Asked just before a listener's turn, not while sorting, because an earlier handler may have
// paused, hidden or removed it.
bool canReceive(const EventListener& l) {
    if (!l.isRegistered() || !l.isEnabled() || l.isPaused()) return false;
    if (Node* n = l.getSceneGraphNode()) return n->isRunning() && n->isVisibleOnStage();
    return true;
}
}  // namespace

bool EventDispatcher::dispatchTouch(EventTouch::Code code, int id, Vec2 location) {
    auto tit = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.getId() == id; });
    if (code == EventTouch::Code::Began) {
        // A second began for the same id replaces the touch still on record.
        if (tit != touches_.end()) touches_.erase(tit);
        touches_.emplace_back(id, location);
        tit = touches_.end() - 1;
    } else if (tit == touches_.end()) {
        return false;  // no began seen for this finger
    } else {
        tit->moveTo(location);
    }
    // A copy, because the entry is erased on the last phase and a handler that starts another
    // touch may reallocate touches_.
    Touch touch = *tit;
    if (code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled) touches_.erase(tit);

    EventTouch event(code);
    bool taken = false;
    // A touch under way goes only to the listeners that took it.
    auto listeners = orderedListeners(EventListener::Type::TouchOneByOne, [&](const EventListener& l) {
        // orderedListeners checks the type before calling this, which makes the cast valid.
        return code == EventTouch::Code::Began || static_cast<const EventListenerTouchOneByOne&>(l).claimed_.count(id);
    });
    for (auto& base : listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (code == EventTouch::Code::Began) {
            if (!canReceive(*l) || !l->onTouchBegan) continue;
            if (l->onTouchBegan(&touch, &event)) {
                taken = true;
                l->claimed_.insert(id);
                // Listeners further down never see this began, so they hold no claim and get none
                // of its later phases. Without swallowing, several listeners can claim one finger.
                if (l->swallow_) break;
            }
        } else {
            if (!l->claimed_.count(id)) continue;
            // Released before the registration check, so a listener removed earlier in this
            // delivery does not keep the id.
            if (code != EventTouch::Code::Moved) l->claimed_.erase(id);
            // Only registration counts here, not canReceive: a listener paused or hidden in
            // mid-touch still learns how the touch ended.
            if (!l->isRegistered()) continue;
            auto& handler = code == EventTouch::Code::Moved     ? l->onTouchMoved
                            : code == EventTouch::Code::Ended   ? l->onTouchEnded
                                                                : l->onTouchCancelled;
            if (handler) handler(&touch, &event);
        }
        if (event.isStopped()) break;
    }
    return taken;
}

bool EventDispatcher::touchBegan(int id, Vec2 p) {
    // Switching touch off blocks new touches only; those already begun still get their moves and
    // their end.
    return touchEnabled_ && dispatchTouch(EventTouch::Code::Began, id, p);
}
void EventDispatcher::touchMoved(int id, Vec2 p) { dispatchTouch(EventTouch::Code::Moved, id, p); }
void EventDispatcher::touchEnded(int id, Vec2 p) { dispatchTouch(EventTouch::Code::Ended, id, p); }
void EventDispatcher::touchCancelled(int id, Vec2 p) { dispatchTouch(EventTouch::Code::Cancelled, id, p); }

void EventDispatcher::keyEvent(KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    switch (event->getType()) {
        case Event::Type::Keyboard: {
            auto* ke = static_cast<EventKeyboard*>(event);
            for (auto& base : orderedListeners(EventListener::Type::Keyboard)) {
                auto* l = static_cast<EventListenerKeyboard*>(base.get());
                if (!canReceive(*l)) continue;
                auto& handler = ke->isPressed() ? l->onKeyPressed : l->onKeyReleased;
                if (handler) handler(ke->getKeyCode(), event);
                if (event->isStopped()) break;
            }
            break;
        }
        case Event::Type::Custom: {
            auto* ce = static_cast<EventCustom*>(event);
            for (auto& base : orderedListeners(EventListener::Type::Custom)) {
                auto* l = static_cast<EventListenerCustom*>(base.get());
                // Names are matched here, after all custom listeners have been sorted.
                if (!canReceive(*l) || l->name_ != ce->getEventName() || !l->callback_) continue;
                // The copy keeps the function and its captures alive if the callback replaces or
                // clears itself while running.
                auto cb = l->callback_;
                cb(ce);
                if (event->isStopped()) break;
            }
            break;
        }
        case Event::Type::Touch:
            break;  // touches come through touchBegan/Moved/Ended
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // Delivery finishes before this returns, so userData may point to a local of the caller.
    EventCustom event(name, userData);
    dispatchEvent(&event);
}

}  // namespace engine
