#pragma once
// The house-ad feed's announcement; each version is offered once.
#include <string>

struct ZorbPopup {
    std::string scheme;
    std::string link;
    std::string text;
    std::string yes;
    std::string no;
    int version = 0;
    // Set once a feed with a "popup" object has been read.
    bool valid = false;
};
