#pragma once
// Pixels in memory, the one form the engine holds pictures in: straight (not premultiplied)
// RGBA, 4 bytes a pixel, rows from the top with no padding between them. Decoders, the text
// rasterizer and the renderers all meet here.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    // A fully transparent picture of the given size.
    static Image blank(int w, int h) { return {w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0)}; }
    bool empty() const { return width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4; }
    int pitch() const { return width * 4; }
    uint8_t* row(int y) { return pixels.data() + size_t(y) * size_t(pitch()); }
    const uint8_t* row(int y) const { return pixels.data() + size_t(y) * size_t(pitch()); }
};

}  // namespace engine
