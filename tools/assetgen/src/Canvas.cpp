/*
 * Draws shapes and text on a cairo image surface and hands the result out as RGBA bytes or PNG.
 * Text goes through Pango, with lines broken by engine::breakLines before layout, and measure()
 * and text() share that path so their sizes agree. The free functions from roundRect() to
 * heartPath() only add to the context's current path; fillOutline() and linearFill() then paint it
 * and use it up. The pixel methods work directly on surface memory, where colours are
 * premultiplied by alpha, so they flush cairo first, and those that change pixels mark the surface
 * dirty afterwards.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include "Cjk.h"
#include "engine/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

Rgb Rgb::mix(const Rgb& o, double t) const {
    Rgb out;
    out.r = r + (o.r - r) * t;
    out.g = g + (o.g - g) * t;
    out.b = b + (o.b - b) * t;
    return out;
}
// Moves towards a dark brown, not black, so t = 1 ends at that brown.
Rgb Rgb::darker(double t) const { return mix(Rgb(40, 20, 10), t); }
Rgb Rgb::lighter(double t) const { return mix(Rgb(255, 255, 255), t); }

Canvas::Canvas(int width, int height, Lang lang) : width_(width), height_(height), lang_(lang) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo surface");
    cr_ = cairo_create(surface_);
    // These settings stay with the context for later strokes. Round joins keep wide text outlines
    // from growing spikes at sharp glyph corners.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::set(const Rgb& c, double alpha) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

namespace {
// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* unwrappedLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(style.family);
    // An absolute size is in device units, so text does not change with a font resolution setting
    // as a size in points would.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, utf8.c_str(), -1);
    return layout;
}

// Wrapped text is broken where the game's labels would break it, then laid out line by line.
std::string brokenText(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
    auto measure = [&](const std::string& line) {
        PangoLayout* layout = unwrappedLayout(cr, line, style);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        g_object_unref(layout);
        return w;
    };
    std::string out;
    // The limit is cut to a whole number, matching the whole pixels that measure returns: 100.7
    // breaks at 100.
    const auto lines = engine::breakLines(utf8, static_cast<int>(style.maxWidth), measure);
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
    // A maxWidth of zero or less means no wrapping. Alignment is then left out of the layout, and
    // text() alone places the box.
    if (style.maxWidth <= 0) return unwrappedLayout(cr, utf8, style);
    PangoLayout* layout = unwrappedLayout(cr, brokenText(cr, utf8, style), style);
    // Pango aligns lines within this width, so it is needed even though the breaks are already in
    // the text. Its own wrapping remains for a line that is still too wide.
    pango_layout_set_width(layout, static_cast<int>(style.maxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    PangoAlignment a = style.align == Align::Left    ? PANGO_ALIGN_LEFT
                       : style.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                     : PANGO_ALIGN_CENTER;
    pango_layout_set_alignment(layout, a);
    return layout;
}
}  // namespace

std::pair<double, double> Canvas::measure(const std::string& utf8, const TextStyle& style) const {
    PangoLayout* layout = makeLayout(cr_, utf8, style);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    return {w, h};
}

// x is the left edge, centre or right edge of the box according to the alignment, and y is its
// vertical middle. The returned size is that of the text without its outline.
std::pair<double, double> Canvas::text(const std::string& utf8, double x, double y, const TextStyle& style) const {
    if (lang_ == Lang::En && hasCjk(utf8)) throw std::runtime_error("Chinese in an English picture: " + utf8);
    drawn_.push_back(utf8);
    PangoLayout* layout = makeLayout(cr_, utf8, style);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    double boxW = style.maxWidth > 0 ? style.maxWidth : w;
    // With right alignment, x = 300 and maxWidth = 200, the box starts at 100. For wrapped text
    // the box is the full maxWidth, however short the lines are.
    double left = style.align == Align::Left ? x : style.align == Align::Right ? x - boxW : x - boxW / 2;
    double top = y - h / 2.0;
    cairo_save(cr_);
    cairo_move_to(cr_, left, top);
    if (style.outline > 0) {
        pango_cairo_layout_path(cr_, layout);
        set(style.outlineColour, style.alpha);
        // The stroke is centred on the glyph edge and the fill drawn later covers its inner half,
        // so an outline of 3 needs a line of 6.
        cairo_set_line_width(cr_, style.outline * 2);
        cairo_stroke(cr_);
        // Stroking clears the path along with the current point, so the position must be set again
        // for the fill.
        cairo_move_to(cr_, left, top);
    }
    set(style.colour, style.alpha);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
    return {w, h};
}

std::vector<uint8_t> Canvas::rgba() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = row[x];
            // Each pixel is one native 32-bit word with alpha in the top byte, so shifts give the
            // right channels on either byte order.
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Undoes the premultiplication, rounding to nearest: r = 64 at a = 128 gives (16320 +
            // 64) / 128 = 128. Fully transparent pixels were handled above, as a would be a zero
            // divisor.
            o[0] = static_cast<uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
            o[1] = static_cast<uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
            o[2] = static_cast<uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

namespace {
// Cairo delivers the PNG in pieces, so each call appends to the vector passed as closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<uint8_t> Canvas::png() const {
    std::vector<uint8_t> out;
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("png encoding failed");
    return out;
}

void Canvas::recolour(const Rgb& c) const {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t a = row[x] >> 24;
            // The new colour must be premultiplied by the pixel's own alpha: 0.5 at alpha 200
            // becomes 100. Channels must lie within 0 to 1, or the result would spill into the
            // neighbouring bits.
            auto ch = [a](double v) { return static_cast<uint32_t>(std::lround(v * a)); };
            row[x] = (a << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void Canvas::keepEllipse(double cx, double cy, double rx, double ry) const {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            // Tests the pixel's centre, hence the 0.5. A pixel is kept whole or cleared, so the
            // edge is not smoothed; both radii must be non-zero.
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy > 1.0) row[x] = 0;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a 100 by 20 box asked for radius 16 gets 10, which
    // makes its short ends half circles.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the previous current point to the first
    // arc. The straight sides come from cairo joining one arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore but the scaling does not, so a later stroke has an even line
    // width all round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, since y grows downwards, and adds turn in radians, clockwise. Five
        // points give ten corners 36 degrees apart, alternating between the outer and inner
        // radius.
        double a = turn - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, curves up the left side to the notch and returns by its mirror
    // image. For s = 100 the tip is 45 below cy and the notch 30 above.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void fillOutline(cairo_t* cr, const Rgb& fill, double lineWidth, const Rgb& line, double alpha) {
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, alpha);
    if (lineWidth > 0) {
        // Keeps the path for the stroke, which a plain fill would discard. The line lies half
        // inside the shape, so with alpha below 1 the fill shows through its inner half.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, line.r, line.g, line.b, alpha);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void linearFill(cairo_t* cr, double x0, double y0, const Rgb& c0, double x1, double y1, const Rgb& c1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the local one; the
    // gradient stays the current source until another is set.
    cairo_pattern_destroy(p);
}

}  // namespace assetgen
