#pragma once
// What the gallery's walks share: save values built in code and finding nodes by type.
#include <initializer_list>

#include "engine/Node.h"
#include "engine/Value.h"

namespace gallery {

template <class T>
T* findType(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* t = dynamic_cast<T*>(root)) return t;
    for (const auto& child : root->getChildren())
        if (auto* found = findType<T>(child.get())) return found;
    return nullptr;
}

inline engine::Value intArray(std::initializer_list<int> values) {
    engine::ValueVector v;
    for (int x : values) v.emplace_back(x);
    return engine::Value(v);
}

// Flag lists are stored as booleans; the save reader does not take 0 and 1 for them.
inline engine::Value boolArray(std::initializer_list<int> values) {
    engine::ValueVector v;
    for (int x : values) v.emplace_back(x != 0);
    return engine::Value(v);
}

}  // namespace gallery
