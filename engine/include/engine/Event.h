/*
 * Values that carry input and named messages to listeners. A Touch keeps the positions of one
 * contact, while an Event subclass tells what happened. Each subclass passes its own type tag to
 * the base constructor, so a receiver can choose the matching cast from getType(). The stop flag
 * only ever goes from false to true, so an event object once stopped stays stopped.
 */
#pragma once
// Touches, keys and custom events.
#include <string>
#include "engine/Math.h"

namespace engine {

class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The old location must be saved before it is overwritten, or getDelta() would give zero.
    // Starting at (10,10), moves to (14,10) and (15,12) leave a delta of (1,2) and the start
    // unchanged.
    void moveTo(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

enum class KeyCode { Unknown, Back, Menu, Enter, Space, F12 };

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

class EventTouch : public Event {
public:
    enum class Code { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Code c) : Event(Type::Touch), code_(c) {}
    Code getEventCode() const { return code_; }

private:
    Code code_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode k, bool pressed) : Event(Type::Keyboard), key_(k), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class EventCustom : public Event {
public:
    // The pointer is borrowed: the event never frees it, so the data must outlive its use by
    // listeners.
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* d) { userData_ = d; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
