#pragma once
#include <string>

// A present for the girl: its price in deposit money and the intimacy it adds.
struct Present {
    std::string name;
    int price = 0;
    int up = 0;
};
