#pragma once
// One thing the layout check found: on which screen state, by which rule, at which node
// (its path of type names and tags from the scene), and the numbers that tell why.
#include <string>

struct Finding {
    std::string state;
    std::string rule;
    std::string node;
    std::string numbers;

    std::string describe() const { return state + " " + rule + " " + node + ": " + numbers; }
};
