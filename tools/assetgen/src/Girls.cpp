/*
 * Draws bust-ups with cairo from a table of looks, sized in head radii so that one drawing serves
 * boxes of different sizes. drawGirl picks a look, asks geoFor for the head's centre and radius,
 * and paints from back to front: back hair, dress, neck, collar, ears, head, face, fringe. Later
 * layers hide the edges of earlier ones, so the order matters. girlFaceEllipse goes through the
 * same geoFor, which keeps its region on the drawn face. The steps share the cairo context, whose
 * colour and line width they leave changed.
 */
#include "Girls.h"

#include <cmath>

#include "Palette.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// The style picks the shape behind the head in backHair. The fringe is the same for all styles,
// and Twin alone gets two hair ties at the end of drawGirl.
enum class Style { Long, Twin, Bob, Pony, Short, Wavy, Bun };

// The table below fills this struct by position, so a new or moved field has to be carried through
// its rows.
struct GirlLook {
    // dress is also the theme colour and the ribbon's colour; accent paints the collar, the
    // ribbon's knot and the twin ties.
    Rgb hair, eyes, dress, accent;
    Style style;
    bool ribbon, glasses;
};

// Indexed by id. kGirlCount fixes the array's size, so raising it needs a new row here.
const GirlLook kGirls[kGirlCount] = {
    {{120, 72, 40}, {120, 80, 40}, {240, 120, 90}, {255, 240, 220}, Style::Long, true, false},
    {{40, 40, 60}, {70, 60, 120}, {90, 110, 200}, {255, 255, 255}, Style::Pony, false, false},
    {{250, 200, 110}, {60, 140, 200}, {250, 170, 200}, {255, 255, 255}, Style::Twin, true, false},
    {{200, 80, 60}, {150, 80, 40}, {120, 180, 110}, {255, 250, 230}, Style::Bob, false, true},
    {{90, 60, 140}, {140, 80, 170}, {60, 50, 80}, {200, 180, 230}, Style::Long, false, false},
    {{240, 150, 180}, {200, 80, 120}, {255, 210, 120}, {255, 255, 255}, Style::Twin, true, false},
    {{60, 40, 30}, {90, 60, 40}, {255, 255, 255}, {200, 50, 60}, Style::Bun, false, false},
    {{230, 230, 240}, {90, 150, 220}, {140, 200, 240}, {255, 255, 255}, Style::Wavy, false, false},
    {{50, 110, 80}, {60, 130, 90}, {250, 220, 130}, {120, 80, 50}, Style::Short, false, false},
    {{160, 100, 60}, {110, 70, 40}, {230, 100, 110}, {255, 240, 240}, Style::Wavy, true, false},
    {{30, 30, 35}, {40, 40, 60}, {230, 60, 60}, {250, 200, 80}, Style::Pony, true, false},
    {{250, 220, 150}, {80, 170, 120}, {110, 90, 170}, {255, 230, 255}, Style::Long, false, true},
    {{100, 150, 220}, {60, 110, 200}, {255, 255, 255}, {80, 120, 210}, Style::Bob, true, false},
    {{220, 110, 50}, {180, 90, 40}, {90, 170, 170}, {255, 255, 230}, Style::Short, false, false},
    {{255, 240, 200}, {230, 120, 150}, {250, 250, 255}, {240, 190, 90}, Style::Long, true, false},
};

// Shapes are multiples of r, but the outline widths are fixed numbers and so look heavier on a
// small drawing.
struct Geo {
    double cx, cy, r;
};

// The tighter side sets the radius, so the head fits narrow and flat boxes alike. A box of 200 by
// 300 gives min(60, 81) = 60, with the centre at x + 100, y + 120.
Geo geoFor(double x, double y, double w, double h) {
    Geo g;
    g.r = std::min(w * 0.3, h * 0.27);
    g.cx = x + w / 2;
    g.cy = y + h * 0.4;
    return g;
}

// Has to run before the dress and head, which cover its middle. h only makes long hair reach a
// little further down.
void backHair(const Canvas& c, const GirlLook& l, const Geo& g, double h) {
    cairo_t* cr = c.cr();
    double r = g.r;
    switch (l.style) {
        case Style::Long: case Style::Wavy:
            // For r = 60 and h = 300 the block is 146.4 wide and 156 + 15 = 171 high, which leaves
            // 0.22 r showing on either side of the head.
            roundRect(cr, g.cx - r * 1.22, g.cy - r * 0.8, r * 2.44, r * 2.6 + h * 0.05, r * 0.7);
            fillOutline(cr, l.hair, 3.5, pal::outline);
            // Wavy is the long block plus three curls down each side, 0.4, 1.0 and 1.6 r below the
            // centre.
            if (l.style == Style::Wavy)
                for (int s = -1; s <= 1; s += 2)
                    for (int i = 0; i < 3; ++i) {
                        ellipse(cr, g.cx + s * r * 1.15, g.cy + r * (0.4 + i * 0.6), r * 0.3, r * 0.32);
                        fillOutline(cr, l.hair, 3, pal::outline);
                    }
            break;
        case Style::Twin:
            for (int s = -1; s <= 1; s += 2) {
                // The inner edge lies at 1.35 - 0.42 = 0.93 r, just within the head's width, so no
                // gap opens between them.
                ellipse(cr, g.cx + s * r * 1.35, g.cy + r * 0.9, r * 0.42, r * 1.2);
                fillOutline(cr, l.hair, 3.5, pal::outline);
            }
            break;
        case Style::Pony:
            ellipse(cr, g.cx + r * 1.1, g.cy + r * 0.6, r * 0.4, r * 1.1);
            fillOutline(cr, l.hair, 3.5, pal::outline);
            break;
        case Style::Bob:
            // Ends at -0.8 + 1.85 = 1.05 r, just past the chin at 0.98 r; Short stops at 0.75 r.
            roundRect(cr, g.cx - r * 1.2, g.cy - r * 0.8, r * 2.4, r * 1.85, r * 0.6);
            fillOutline(cr, l.hair, 3.5, pal::outline);
            break;
        case Style::Bun:
            // The bun starts 0.7 r above the centre, so the head and the fringe cover its foot.
            ellipse(cr, g.cx, g.cy - r * 1.1, r * 0.45, r * 0.4);
            fillOutline(cr, l.hair, 3.5, pal::outline);
            break;
        case Style::Short:
            roundRect(cr, g.cx - r * 1.12, g.cy - r * 0.8, r * 2.24, r * 1.55, r * 0.6);
            fillOutline(cr, l.hair, 3.5, pal::outline);
            break;
    }
}

// Leaves the front hair's outline as the current path without painting it, so that fringe can fill
// it once and clip to it once. The arc runs over the crown from left to right.
void fringePath(cairo_t* cr, const Geo& g) {
    double r = g.r, cx = g.cx, cy = g.cy;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 1.08, M_PI * 0.98, M_PI * 2.02);
    // a row of soft bangs
    int n = 5;
    // Counts down because the arc ended on the right; counting up would first send a line across
    // the face.
    for (int i = n; i >= 0; --i) {
        double t = static_cast<double>(i) / n;
        double bx = cx - r * 1.06 + t * r * 2.12;
        // The sine varies the tips: at t = 0, 0.2 and 0.4 they end 0.18, 0.29 and 0.11 r above the
        // centre, and the other half mirrors them.
        double by = cy - r * (0.18 + 0.12 * std::sin(t * M_PI * 3));
        cairo_line_to(cr, bx, by);
        if (i > 0) {
            // Half a step further left the line goes up to 0.5 r, which cuts the notch between two
            // tips.
            double mx = cx - r * 1.06 + (t - 0.5 / n) * r * 2.12;
            cairo_line_to(cr, mx, cy - r * 0.5);
        }
    }
    cairo_close_path(cr);
}

// Runs after face, so the bangs lie over whatever was drawn on the forehead.
void fringe(const Canvas& c, const GirlLook& l, const Geo& g) {
    cairo_t* cr = c.cr();
    double r = g.r, cx = g.cx, cy = g.cy;
    fringePath(cr, g);
    fillOutline(cr, l.hair, 3.5, pal::outline);
    // The shine follows the crown inside the hair's outline and never leaves the hair.
    cairo_save(cr);
    // The path is built again for the clip. Save and restore keep that clip from cutting the
    // ribbon, which lies partly outside the hair.
    fringePath(cr, g);
    cairo_clip(cr);
    cairo_new_sub_path(cr);
    // Cairo's angles grow clockwise on the screen with 1.5 pi at the top, so this is a short arc
    // on the upper left.
    cairo_arc(cr, cx, cy, r * 0.86, M_PI * 1.2, M_PI * 1.45);
    c.set(pal::white, 0.4);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (l.ribbon) {
        double bx = cx + r * 0.75, by = cy - r * 0.85;
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + s * r * 0.38, by - r * 0.22);
            cairo_line_to(cr, bx + s * r * 0.38, by + r * 0.22);
            cairo_close_path(cr);
            // Tests for equality, so a dress that merely comes close to white keeps its own colour
            // for the ribbon.
            fillOutline(cr, l.dress == pal::white ? l.accent : l.dress, 3, pal::outline);
        }
        ellipse(cr, bx, by, r * 0.1, r * 0.1);
        fillOutline(cr, l.accent, 2.5, pal::outline);
    }
}

// Paints one eye from back to front. squash is the height as a share of er: 0.75 is half closed,
// 1.15 wide open. Leaves ink as the colour and er * 0.22 as the line width.
void eyeOpen(const Canvas& c, const GirlLook& l, double x, double y, double er, double squash) {
    cairo_t* cr = c.cr();
    ellipse(cr, x, y, er * 0.8, er * squash);
    c.set(pal::white);
    cairo_fill(cr);
    // Moved down by 0.1 and 0.9 high, the iris ends level with the white's lower edge and leaves
    // white showing above.
    ellipse(cr, x, y + er * 0.1 * squash, er * 0.68, er * 0.9 * squash);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - er, 0, y + er);
    cairo_pattern_add_color_stop_rgb(p, 0, l.eyes.darker(0.4).r, l.eyes.darker(0.4).g, l.eyes.darker(0.4).b);
    cairo_pattern_add_color_stop_rgb(p, 1, l.eyes.lighter(0.3).r, l.eyes.lighter(0.3).g, l.eyes.lighter(0.3).b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this one can be dropped here.
    cairo_pattern_destroy(p);
    ellipse(cr, x, y + er * 0.15 * squash, er * 0.3, er * 0.4 * squash);
    c.set(pal::ink);
    cairo_fill(cr);
    // The highlight is at the upper left in both eyes, as from one light, and stays round because
    // its size ignores squash.
    ellipse(cr, x - er * 0.25, y - er * 0.35 * squash, er * 0.22, er * 0.22);
    c.set(pal::white);
    cairo_fill(cr);
    // upper lash line
    cairo_new_sub_path(cr);
    // Uses er alone, so the lash line keeps its height when the eye narrows.
    cairo_arc(cr, x, y + er * 0.2, er * 0.95, M_PI * 1.12, M_PI * 1.88);
    c.set(pal::ink);
    cairo_set_line_width(cr, er * 0.22);
    cairo_stroke(cr);
}

// Takes expr 0 to 5; other values get the plain open eyes and smile of the default cases.
void face(const Canvas& c, const GirlLook& l, const Geo& g, int expr) {
    cairo_t* cr = c.cr();
    double r = g.r, cx = g.cx, cy = g.cy;
    // With r = 60 the eyes sit 25.2 to either side and 7.2 below the centre, with a radius of
    // 15.6.
    double ey = cy + r * 0.12, ex = r * 0.42, er = r * 0.26;
    // cheeks
    bool blushing = expr == 2 || expr == 5 || expr == 1;
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * r * 0.62, cy + r * 0.45, r * 0.2, r * 0.1);
        c.set(Rgb(245, 120, 140), blushing ? 0.7 : 0.3);
        cairo_fill(cr);
        if (expr == 2) {
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, cx + s * r * 0.52 + k * r * 0.08, cy + r * 0.4);
                cairo_line_to(cr, cx + s * r * 0.48 + k * r * 0.08, cy + r * 0.5);
            }
            c.set(Rgb(220, 80, 100));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    // The happy arcs set neither colour nor width; they rely on these lines for the first eye and
    // on the reset after the brows for the second.
    c.set(pal::ink);
    cairo_set_line_width(cr, er * 0.2);
    for (int s = -1; s <= 1; s += 2) {
        double x = cx + s * ex;
        switch (expr) {
            case 1:  // happy: closed arcs
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, ey + er * 0.3, er * 0.6, M_PI * 1.1, M_PI * 1.9);
                cairo_stroke(cr);
                break;
            case 2:  // shy: looking aside
                // The shift is not mirrored by s: both eyes move right, which makes the sideways
                // look.
                eyeOpen(c, l, x + er * 0.15, ey + er * 0.1, er, 0.8);
                break;
            case 3:  // surprised
                eyeOpen(c, l, x, ey - er * 0.05, er * 1.1, 1.15);
                break;
            case 4:  // pouting: half-lidded
                eyeOpen(c, l, x, ey + er * 0.15, er, 0.75);
                cairo_move_to(cr, x - er * 0.8, ey - er * 0.25);
                cairo_line_to(cr, x + er * 0.8, ey - er * 0.25);
                c.set(pal::ink);
                cairo_set_line_width(cr, er * 0.22);
                cairo_stroke(cr);
                break;
            case 5:  // in love: heart eyes
                // A heart replaces the whole eye, so the look's eye colour plays no part here.
                heartPath(cr, x, ey + er * 0.1, er * 1.5);
                fillOutline(cr, Rgb(240, 80, 120), 2.5, pal::ink);
                ellipse(cr, x - er * 0.3, ey - er * 0.25, er * 0.16, er * 0.12);
                c.set(pal::white);
                cairo_fill(cr);
                break;
            default:
                eyeOpen(c, l, x, ey, er, 1.0);
                break;
        }
        // brows
        double by = ey - er * 1.35;
        cairo_move_to(cr, x - er * 0.6, by + (expr == 4 ? -s * er * 0.2 : 0));
        cairo_line_to(cr, x + er * 0.6, by + (expr == 4 ? s * er * 0.2 : expr == 3 ? -er * 0.2 : 0));
        c.set(l.hair.darker(0.3));
        cairo_set_line_width(cr, er * 0.16);
        cairo_stroke(cr);
        c.set(pal::ink);
        cairo_set_line_width(cr, er * 0.2);
    }
    if (l.glasses) {
        c.set(pal::ink, 0.9);
        cairo_set_line_width(cr, 3);
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, cx + s * ex, ey, er * 1.05, er * 0.95);
            cairo_stroke(cr);
        }
        // Starts at er, inside the lens radius of 1.05 er, so the bridge meets the rims.
        cairo_move_to(cr, cx - ex + er, ey);
        cairo_line_to(cr, cx + ex - er, ey);
        cairo_stroke(cr);
    }
    double my = cy + r * 0.58, mw = r * 0.13;
    c.set(pal::ink);
    cairo_set_line_width(cr, 3);
    switch (expr) {
        case 1: case 5:
            cairo_move_to(cr, cx - mw * 1.4, my - mw * 0.3);
            // The control points pull down to 1.6 mw, but the curve reaches 0.25 * -0.3 + 0.75 *
            // 1.6 = 1.125 mw.
            cairo_curve_to(cr, cx - mw, my + mw * 1.6, cx + mw, my + mw * 1.6, cx + mw * 1.4, my - mw * 0.3);
            cairo_close_path(cr);
            fillOutline(cr, Rgb(230, 100, 110), 2.5, pal::ink);
            break;
        case 2:
            cairo_move_to(cr, cx - mw * 0.7, my);
            cairo_curve_to(cr, cx - mw * 0.3, my + mw * 0.5, cx + mw * 0.3, my - mw * 0.3, cx + mw * 0.7, my + mw * 0.2);
            cairo_stroke(cr);
            break;
        case 3:
            ellipse(cr, cx, my + mw * 0.2, mw * 0.55, mw * 0.75);
            fillOutline(cr, Rgb(200, 80, 90), 2.5, pal::ink);
            break;
        case 4:
            cairo_move_to(cr, cx - mw, my + mw * 0.3);
            // Control points above the ends turn the corners down; the default smile has them
            // below.
            cairo_curve_to(cr, cx - mw * 0.4, my - mw * 0.4, cx + mw * 0.4, my - mw * 0.4, cx + mw, my + mw * 0.3);
            cairo_stroke(cr);
            break;
        default:
            cairo_move_to(cr, cx - mw, my);
            cairo_curve_to(cr, cx - mw * 0.4, my + mw * 0.8, cx + mw * 0.4, my + mw * 0.8, cx + mw, my);
            cairo_stroke(cr);
            break;
    }
}

}  // namespace

// The remainder folds ids from fifteen up back into the table, as in drawGirl. id must not be
// negative, since % keeps the sign.
Rgb girlThemeColour(int id) { return kGirls[id % kGirlCount].dress; }

void girlFaceEllipse(double x, double y, double w, double h, double& cx, double& cy, double& rx, double& ry) {
    Geo g = geoFor(x, y, w, h);
    cx = g.cx;
    // 0.18 + 0.8 = 0.98, so the ellipse's lower edge meets the chin that drawGirl puts at 0.98 r.
    cy = g.cy + g.r * 0.18;
    rx = g.r * 0.98;
    ry = g.r * 0.8;
}

void drawGirl(const Canvas& c, int id, int expr, double x, double y, double w, double h) {
    const GirlLook& l = kGirls[id % kGirlCount];
    cairo_t* cr = c.cr();
    Geo g = geoFor(x, y, w, h);
    double r = g.r;
    backHair(c, l, g, h);
    // shoulders and dress
    double sy = g.cy + r * 1.05;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, g.cx - r * 0.3, sy);
    // The dress runs down to the box's bottom edge whatever the head's size, so the bust ends in a
    // straight cut.
    cairo_curve_to(cr, g.cx - r * 1.5, sy + r * 0.1, g.cx - r * 1.7, sy + r * 0.6, g.cx - r * 1.75, y + h);
    cairo_line_to(cr, g.cx + r * 1.75, y + h);
    cairo_curve_to(cr, g.cx + r * 1.7, sy + r * 0.6, g.cx + r * 1.5, sy + r * 0.1, g.cx + r * 0.3, sy);
    cairo_close_path(cr);
    fillOutline(cr, l.dress, 3.5, pal::outline);
    // neck and collar
    roundRect(cr, g.cx - r * 0.25, g.cy + r * 0.7, r * 0.5, r * 0.5, r * 0.1);
    fillOutline(cr, Rgb(255, 226, 204), 3, pal::outline);
    // The collar is a V-shaped band: along its outer edge to the point, then back along the inner
    // edge, 0.25 r higher in the middle.
    cairo_move_to(cr, g.cx - r * 0.6, sy + r * 0.05);
    cairo_line_to(cr, g.cx, sy + r * 0.5);
    cairo_line_to(cr, g.cx + r * 0.6, sy + r * 0.05);
    cairo_line_to(cr, g.cx + r * 0.3, sy - r * 0.02);
    cairo_line_to(cr, g.cx, sy + r * 0.25);
    cairo_line_to(cr, g.cx - r * 0.3, sy - r * 0.02);
    cairo_close_path(cr);
    fillOutline(cr, l.accent, 3, pal::outline);
    heartPath(cr, g.cx, sy + r * 0.52, r * 0.22);
    fillOutline(cr, pal::red.lighter(0.2), 2, pal::outline);
    // head
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, g.cx + s * r * 0.98, g.cy + r * 0.2, r * 0.14, r * 0.2);
        fillOutline(cr, Rgb(255, 226, 204), 3, pal::outline);
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, g.cx - r, g.cy - r * 0.1);
    cairo_curve_to(cr, g.cx - r, g.cy + r * 0.7, g.cx - r * 0.4, g.cy + r * 0.98, g.cx, g.cy + r * 0.98);
    cairo_curve_to(cr, g.cx + r * 0.4, g.cy + r * 0.98, g.cx + r, g.cy + r * 0.7, g.cx + r, g.cy - r * 0.1);
    // The negative direction takes the arc from the right over the top to the left; cairo_arc
    // would go round by the chin.
    cairo_arc_negative(cr, g.cx, g.cy - r * 0.1, r, 0, M_PI);
    cairo_close_path(cr);
    fillOutline(cr, Rgb(255, 230, 210), 3.5, pal::outline);
    face(c, l, g, expr);
    fringe(c, l, g);
    // Comes after the fringe, which would otherwise cover the ties' inner edges.
    if (l.style == Style::Twin) {
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, g.cx + s * r * 1.1, g.cy - r * 0.55, r * 0.12, r * 0.12);
            fillOutline(cr, l.accent, 2.5, pal::outline);
        }
    }
}

}  // namespace assetgen
