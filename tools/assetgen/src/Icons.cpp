#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "Canvas.h"
#include "Dishes.h"
#include "Palette.h"

namespace assetgen {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface readPicture(const std::string& picture) {
    Surface img(cairo_image_surface_create_from_png(picture.c_str()), &cairo_surface_destroy);
    if (cairo_surface_status(img.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + picture);
    return img;
}

void writePng(const Canvas& c, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    auto bytes = c.png();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every web icon is drawn on a square of this many units, scaled to its size: outlines keep
// their weight against the bowl at every size.
constexpr double kUnits = 400;

// A round plate of radius r with the beef bowl filling it, as on the splash.
void paintBowlOnPlate(cairo_t* cr, const Canvas& c, double cx, double cy, double r, const Rgb& plate,
                      double rim, const Rgb& rimColour) {
    ellipse(cr, cx, cy, r, r);
    fillOutline(cr, plate, rim, rimColour);
    drawDish(c, 0, cx, cy + r * 0.1, r * 1.72);
}

// The splash's sunburst: orange wedges on cream around the centre.
void paintSunburst(cairo_t* cr, double size) {
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_set_source_rgb(cr, pal::cream.r, pal::cream.g, pal::cream.b);
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        const double a0 = i * M_PI / 6;
        cairo_move_to(cr, size / 2, size / 2);
        cairo_arc(cr, size / 2, size / 2, size, a0, a0 + M_PI / 12);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, pal::orange.r, pal::orange.g, pal::orange.b, 0.16);
    cairo_fill(cr);
}

}  // namespace

void writeIcons(const std::string& picture, const std::string& out, const std::string& name,
                const std::vector<int>& sizes) {
    Surface img = readPicture(picture);
    const double w = cairo_image_surface_get_width(img.get()), h = cairo_image_surface_get_height(img.get());
    for (int size : sizes) {
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        double k = size / std::max(w, h);
        cairo_translate(cr, (size - w * k) / 2, (size - h * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, img.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        writePng(c, std::filesystem::path(out) / (std::to_string(size) + "x" + std::to_string(size)) / "apps" /
                        (name + ".png"));
    }
}

void writeWebIcons(const std::string& out, const std::vector<int>& sizes) {
    for (int size : sizes) {
        const double mid = kUnits / 2;
        {
            // Only the plate, with a warm rim: it still reads as a bowl at 48 px.
            Canvas c(size, size);
            cairo_t* cr = c.cr();
            cairo_scale(cr, size / kUnits, size / kUnits);
            paintBowlOnPlate(cr, c, mid, mid, mid - 8, pal::cream, 14, pal::orange);
            writePng(c, std::filesystem::path(out) / ("icon-" + std::to_string(size) + ".png"));
        }
        {
            // Full bleed; the plate within 76 % of the side, inside the 80 % every mask keeps.
            // The bowl's own box stays inside the plate.
            Canvas c(size, size);
            cairo_t* cr = c.cr();
            cairo_scale(cr, size / kUnits, size / kUnits);
            paintSunburst(cr, kUnits);
            paintBowlOnPlate(cr, c, mid, mid, 149, pal::white, 6, pal::outline);
            writePng(c, std::filesystem::path(out) / ("icon-maskable-" + std::to_string(size) + ".png"));
        }
    }
}

}  // namespace assetgen
