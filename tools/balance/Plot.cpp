// Cost curves on a log scale, drawn with cairo into a PNG or an SVG.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Dishes.h"
#include "Money.h"

namespace {

// These margins leave a plot area of 700 by 540: 1000 - 80 - 220 wide and 640 - 40 - 60 high. The
// right margin holds the legend.
constexpr double kWidth = 1000, kHeight = 640, kLeft = 80, kRight = 220, kTop = 40, kBottom = 60;

// Colours repeat after ten dishes: dish 12 gets entry 2, the same as dish 2. The 10 in the modulo
// has to equal the number of palette rows.
void colourOf(size_t i, double& r, double& g, double& b) {
    static const double palette[][3] = {{0.85, 0.2, 0.2},  {0.95, 0.55, 0.1}, {0.8, 0.7, 0.0},   {0.3, 0.7, 0.2},
                                        {0.1, 0.6, 0.6},   {0.2, 0.4, 0.9},   {0.5, 0.3, 0.8},   {0.8, 0.3, 0.6},
                                        {0.45, 0.3, 0.15}, {0.3, 0.3, 0.3}};
    const auto& c = palette[i % 10];
    r = c[0], g = c[1], b = c[2];
}

// Works in two passes: the costs of all dishes become logarithms first, because the vertical scale
// depends on the highest of them, and only then are grid and curves drawn.
void draw(cairo_t* cr, const std::vector<Dish>& dishes) {
    std::vector<std::vector<double>> logs(dishes.size());
    // Starting at 1 keeps decades at 1 or more, so y() has no division by zero even with an empty
    // dish list.
    double top = 1;
    for (size_t i = 0; i < dishes.size(); ++i)
        for (int level = 0; level <= kReportLevels; ++level) {
            double cost = money::levelCost(dishes[i].initCost, level).convert_to<double>();
            // A cost of zero or less has no logarithm and is put on the bottom axis, like a cost
            // of 1.
            logs[i].push_back(cost > 0 ? std::log10(cost) : 0);
            top = std::max(top, logs[i].back());
        }
    const double decades = std::ceil(top);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    auto x = [&](double level) { return kLeft + level / kReportLevels * plotW; };
    // Cairo's y grows downwards, so the value is taken off the bottom edge: with 6 decades a cost
    // of 1000 has lg 3 and lands at 40 + 540 - 270 = 310.
    auto y = [&](double lg) { return kTop + plotH - lg / decades * plotH; };

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1);
    char label[64];
    for (int d = 0; d <= decades; d += 2) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, kLeft, y(d));
        cairo_line_to(cr, kLeft + plotW, y(d));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        std::snprintf(label, sizeof label, "1e%d", d);
        cairo_move_to(cr, 20, y(d) + 4);
        cairo_show_text(cr, label);
    }
    for (int level = 0; level <= kReportLevels; level += 10) {
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        std::snprintf(label, sizeof label, "%d", level);
        cairo_move_to(cr, x(level) - 8, kTop + plotH + 20);
        cairo_show_text(cr, label);
    }
    cairo_move_to(cr, kLeft + plotW / 2 - 60, kHeight - 15);
    cairo_show_text(cr, "level (next-level cost, log scale)");
    cairo_rectangle(cr, kLeft, kTop, plotW, plotH);
    cairo_stroke(cr);

    cairo_set_line_width(cr, 2);
    for (size_t i = 0; i < dishes.size(); ++i) {
        double r, g, b;
        colourOf(i, r, g, b);
        cairo_set_source_rgb(cr, r, g, b);
        for (int level = 0; level <= kReportLevels; ++level) {
            if (level == 0) {
                // The legend text of the dish before leaves the current point behind its last
                // letter, so the curve needs a move_to or it would start with a line from there.
                cairo_move_to(cr, x(level), y(logs[i][level]));
            } else {
                cairo_line_to(cr, x(level), y(logs[i][level]));
            }
        }
        cairo_stroke(cr);
        cairo_rectangle(cr, kWidth - kRight + 15, kTop + 10 + 22.0 * i, 14, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        std::snprintf(label, sizeof label, "%zu ", i);
        cairo_move_to(cr, kWidth - kRight + 35, kTop + 20 + 22.0 * i);
        cairo_show_text(cr, (label + dishes[i].name).c_str());
    }
}

}  // namespace

bool writePlot(const std::vector<Dish>& dishes, const std::string& file) {
    const bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    cairo_surface_t* surface = svg ? cairo_svg_surface_create(file.c_str(), kWidth, kHeight)
                                   : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                                static_cast<int>(kHeight));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot create %s\n", file.c_str());
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    draw(cr, dishes);
    cairo_destroy(cr);
    bool ok = true;
    // An image surface lives in memory and needs this explicit write; an SVG surface sends its
    // output to the file itself, completed by the finish below.
    if (!svg) ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_finish(surface);
    // The status is read after finish, since a failed SVG write may show only then, and before
    // destroy gives up the surface.
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    cairo_debug_reset_static_data();  // lets leak checkers see a clean exit
    if (!ok) std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return ok;
}
