/*
 * Builds each interface piece from a few cairo shapes laid over one another: mostly a body, then a
 * paler highlight, with a dark lip, outline or text where the piece has one. Later shapes cover
 * earlier ones, so the order of the calls makes the look. All of them draw through the one cairo
 * context of the Canvas. Where a piece clips, moves or scales, it does so between cairo_save and
 * cairo_restore, so that the next piece starts from the caller's clip and transform.
 */
#include "Widgets.h"

#include <cmath>

namespace assetgen {

void panel(const Canvas& c, double x, double y, double w, double h, double r, const Rgb& fill, const Rgb& line,
           double lineWidth) {
    // The lip is 8% of the height, capped at 8: a panel 50 high gets 4, one of 100 or more gets 8.
    cairo_t* cr = c.cr();
    double lip = std::min(8.0, h * 0.08);
    roundRect(cr, x, y, w, h, r);
    c.set(fill.darker(0.3));
    cairo_fill(cr);
    roundRect(cr, x, y, w, h - lip, r);
    c.set(fill);
    cairo_fill(cr);
    // The light band has square corners, so it is clipped to the rounded face or it would stick
    // out at the top.
    cairo_save(cr);
    roundRect(cr, x, y, w, h - lip, r);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, std::min(h * 0.35, 26.0));
    c.set(fill.lighter(0.18));
    cairo_fill(cr);
    cairo_restore(cr);
    if (lineWidth > 0) {
        // Cairo centres a stroke on its path; the inset of half the width keeps the border inside
        // the panel's box.
        roundRect(cr, x + lineWidth / 2, y + lineWidth / 2, w - lineWidth, h - lineWidth, r);
        c.set(line);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    }
}

void button(const Canvas& c, double x, double y, double w, double h, const Rgb& fill, const std::string& label,
            double textSize, bool pressed) {
    cairo_t* cr = c.cr();
    // Pressing moves the face without resizing it. With h = 60 the face is 48 high either way,
    // from y + 2 at rest and y + 7 when pressed, while the bottom edge stays at y + 58 because the
    // lip shrinks from 8 to 3.
    double lip = pressed ? 3 : 8;
    double top = y + (pressed ? 5 : 0);
    roundRect(cr, x + 2, top + 2, w - 4, h - 4 - (pressed ? 5 : 0), h * 0.3);
    c.set(fill.darker(0.35));
    cairo_fill(cr);
    roundRect(cr, x + 2, top + 2, w - 4, h - 4 - lip - (pressed ? 5 : 0), h * 0.3);
    c.set(fill);
    cairo_fill(cr);
    roundRect(cr, x + 10, top + 6, w - 20, (h - lip) * 0.32, h * 0.15);
    c.set(pal::white, 0.35);
    cairo_fill(cr);
    roundRect(cr, x + 2, top + 2, w - 4, h - 4 - (pressed ? 5 : 0), h * 0.3);
    c.set(pal::outline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    if (!label.empty()) {
        TextStyle t;
        t.size = textSize;
        t.outline = 2.5;
        t.outlineColour = fill.darker(0.5);
        c.text(label, x + w / 2, top + (h - lip) / 2, t);
    }
}

void coin(const Canvas& c, double cx, double cy, double r, double squeeze) {
    cairo_t* cr = c.cr();
    ellipse(cr, cx, cy + r * 0.08, r * squeeze, r);
    c.set(pal::gold.darker(0.35));
    cairo_fill(cr);
    ellipse(cr, cx, cy, r * squeeze, r * 0.95);
    fillOutline(cr, pal::gold, 2.5, pal::outline);
    ellipse(cr, cx, cy, r * 0.72 * squeeze, r * 0.68);
    fillOutline(cr, pal::yellow, 2, pal::gold.darker(0.3));
    // A coin turned nearly edge-on has no room for its sign. Otherwise the origin moves to the
    // centre first, so the scaling narrows the sign about the coin's own axis.
    if (squeeze > 0.35) {
        TextStyle t;
        t.size = r * 0.95;
        t.colour = pal::gold.darker(0.35);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, squeeze, 1);
        c.text(c.tr("円", "¥"), 0, 0, t);
        cairo_restore(cr);
    }
    ellipse(cr, cx - r * 0.35 * squeeze, cy - r * 0.45, r * 0.18 * squeeze, r * 0.12);
    c.set(pal::white, 0.8);
    cairo_fill(cr);
}

void badge(const Canvas& c, double cx, double cy, double r, const Rgb& fill) {
    cairo_t* cr = c.cr();
    ellipse(cr, cx, cy, r - 2, r - 2);
    fillOutline(cr, fill, 3, pal::white);
    ellipse(cr, cx - r * 0.3, cy - r * 0.35, r * 0.3, r * 0.18);
    c.set(pal::white, 0.45);
    cairo_fill(cr);
}

void ribbon(const Canvas& c, double x, double y, double w, double h, const Rgb& fill) {
    cairo_t* cr = c.cr();
    // Both ends are cut in by this much, so w must exceed twice the notch: a ribbon 50 high has
    // notches of 20 and needs more than 40.
    double notch = h * 0.4;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w - notch, y + h / 2);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_line_to(cr, x + notch, y + h / 2);
    cairo_close_path(cr);
    fillOutline(cr, fill, 3, pal::outline);
    cairo_rectangle(cr, x + notch, y + 4, w - 2 * notch, h * 0.25);
    c.set(pal::white, 0.25);
    cairo_fill(cr);
}

void sparkle(const Canvas& c, double cx, double cy, double r, const Rgb& fill, double alpha) {
    cairo_t* cr = c.cr();
    starPath(cr, cx, cy, r, r * 0.28, 4);
    c.set(fill, alpha);
    cairo_fill(cr);
}

void woodPlanks(const Canvas& c, double x, double y, double w, double h, double plank, bool vertical,
                const Rgb& base) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, x, y, w, h);
    c.set(base);
    cairo_fill(cr);
    // Rounding up leaves no gap at the end: a width of 100 with planks of 30 gives 4 planks, the
    // last reaching to 120.
    int n = static_cast<int>(std::ceil((vertical ? w : h) / plank));
    for (int i = 0; i < n; ++i) {
        double shade = (i % 3 == 0) ? 0.06 : (i % 3 == 1) ? -0.04 : 0.0;
        Rgb col = shade > 0 ? base.lighter(shade) : base.darker(-shade);
        if (vertical) cairo_rectangle(cr, x + i * plank, y, plank, h);
        else cairo_rectangle(cr, x, y + i * plank, w, plank);
        c.set(col);
        cairo_fill(cr);
        // The seam straddles the plank's leading edge, so it comes after the fill, which would
        // hide half of it.
        c.set(base.darker(0.3));
        cairo_set_line_width(cr, 2);
        if (vertical) {
            cairo_move_to(cr, x + i * plank, y);
            cairo_line_to(cr, x + i * plank, y + h);
        } else {
            cairo_move_to(cr, x, y + i * plank);
            cairo_line_to(cr, x + w, y + i * plank);
        }
        cairo_stroke(cr);
    }
}

void title(const Canvas& c, const std::string& s, double x, double y, double size, const Rgb& colour,
           const Rgb& line) {
    TextStyle t;
    t.size = size;
    t.colour = colour;
    // The outline grows with the text, 4 at size 36, but never gets thinner than 2.
    t.outline = std::max(2.0, size / 9);
    t.outlineColour = line;
    c.text(s, x, y, t);
}

void bodyText(const Canvas& c, const std::string& s, double x, double y, double size, double maxWidth,
              const Rgb& colour, Align align) {
    TextStyle t;
    t.size = size;
    t.colour = colour;
    t.align = align;
    t.maxWidth = maxWidth;
    t.bold = true;
    c.text(s, x, y, t);
}

void finger(const Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    // finger pointing down, tip at the origin
    roundRect(cr, -9, -60, 18, 62, 9);
    fillOutline(cr, pal::cream, 3, pal::outline);
    // The hand overlaps the top 10 units of the finger and hides its upper outline; the cuff then
    // covers the top of the hand in the same way.
    roundRect(cr, -26, -100, 50, 50, 16);
    fillOutline(cr, pal::cream, 3, pal::outline);
    roundRect(cr, -22, -110, 42, 16, 6);
    fillOutline(cr, pal::blue, 3, pal::outline);
    cairo_restore(cr);
}

}  // namespace assetgen
