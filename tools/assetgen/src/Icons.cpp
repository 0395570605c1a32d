/*
 * Decodes one PNG once and renders it onto a new square canvas for each size, scaled to fit and
 * centred, then writes each result into its own size folder.
 */
#include "Icons.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Canvas.h"

namespace assetgen {

void writeIcons(const std::string& picture, const std::string& out, const std::string& name,
                const std::vector<int>& sizes) {
    cairo_surface_t* img = cairo_image_surface_create_from_png(picture.c_str());
    // Cairo reports a failed load through the surface's status instead of a null pointer, and even
    // that error surface is released before the throw.
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        throw std::runtime_error("cannot read " + picture);
    }
    const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    for (int size : sizes) {
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        // The longer side fills the square: a 512 by 256 picture at size 64 gets k = 0.125,
        // becomes 64 by 32 and is moved down by 16.
        double k = size / std::max(w, h);
        // Translating before scaling keeps the offset in target pixels.
        cairo_translate(cr, (size - w * k) / 2, (size - h * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, img, 0, 0);
        // The filter belongs to the current source pattern, so it has to follow the call that sets
        // the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        auto dir = std::filesystem::path(out) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        auto bytes = c.png();
        std::ofstream(dir / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    cairo_surface_destroy(img);
}

}  // namespace assetgen
