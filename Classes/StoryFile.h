#pragma once
#include <string>

// An entry of the story table: the scenario file inside "claimplist/" and its title.
struct StoryFile {
    std::string file;
    std::string name;
};
