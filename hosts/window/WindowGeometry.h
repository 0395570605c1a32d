#pragma once
// Where the window was and how big, kept in the data folder between runs.
#include <optional>
#include <string>

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;

    // Nothing when the file is missing, spoilt or holds a size no window should have.
    static std::optional<WindowGeometry> read(const std::string& path);
    bool write(const std::string& path) const;
};
