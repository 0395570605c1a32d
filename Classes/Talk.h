#pragma once
#include <string>

// One line of a girl: what she says, her expression and the voice file that speaks it.
struct Talk {
    std::string text;
    int face = 0;
    std::string voice;
};
