/*
 * Paints the menu's dishes as cairo vector shapes and supplies their names. drawDish picks a
 * recipe by id and builds it from small helpers for bowls, toppings, trays and steam, each placed
 * by a centre and a width. Nearly all measures are fractions of that width, so a dish keeps its
 * shape at any size, while most outlines keep a fixed pixel width. Nothing is stored between
 * calls; what hides what depends only on the order of the calls.
 */
#include "Dishes.h"

#include <cmath>

#include "Palette.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// `cy` is the height of the rim, not the middle: the bowl hangs from there to cy + h, so a width
// of 100 reaches 42 down. The top edge is a straight line, which lets food drawn earlier at the
// same `cy` show above the rim while the body covers its lower half.
void bowl(const Canvas& c, double cx, double cy, double w, const Rgb& body, const Rgb& band) {
    cairo_t* cr = c.cr();
    double h = w * 0.42;
    // foot
    roundRect(cr, cx - w * 0.18, cy + h * 0.78, w * 0.36, h * 0.22, h * 0.06);
    // The foot goes first. It starts at 0.78 h and the body ends at 0.92 h, so the body hides the
    // joint.
    fillOutline(cr, body.darker(0.2), 3, pal::outline);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w / 2, cy);
    cairo_curve_to(cr, cx - w * 0.48, cy + h * 0.8, cx - w * 0.2, cy + h * 0.92, cx, cy + h * 0.92);
    cairo_curve_to(cr, cx + w * 0.2, cy + h * 0.92, cx + w * 0.48, cy + h * 0.8, cx + w / 2, cy);
    cairo_close_path(cr);
    fillOutline(cr, body, 3.5, pal::outline);
    cairo_save(cr);
    // The body's outline is traced again as a clip. The band is a plain rectangle as wide as the
    // rim, and without the clip it would stick out where the sides curve in.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w / 2, cy);
    cairo_curve_to(cr, cx - w * 0.48, cy + h * 0.8, cx - w * 0.2, cy + h * 0.92, cx, cy + h * 0.92);
    cairo_curve_to(cr, cx + w * 0.2, cy + h * 0.92, cx + w * 0.48, cy + h * 0.8, cx + w / 2, cy);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - w / 2, cy + h * 0.18, w, h * 0.14);
    c.set(band);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, cx - w * 0.3 + i * w * 0.15, cy + h * 0.55, w * 0.025, w * 0.025);
        c.set(band);
        cairo_fill(cr);
    }
    // Lifts the clip; otherwise everything drawn later would be confined to this bowl.
    cairo_restore(cr);
}

// Slightly narrower than the bowl, 0.47 against 0.5 of the width on each side, so it sits inside
// the rim. The grains are centred above `cy`, in the half that a bowl drawn afterwards leaves
// visible.
void rice(const Canvas& c, double cx, double cy, double w) {
    cairo_t* cr = c.cr();
    ellipse(cr, cx, cy, w * 0.47, w * 0.14);
    fillOutline(cr, pal::rice, 3, pal::outline);
    for (int i = 0; i < 9; ++i) {
        ellipse(cr, cx - w * 0.36 + i * w * 0.09, cy - w * 0.05 + (i % 2) * w * 0.04, w * 0.02, w * 0.012);
        c.set(pal::greyLight);
        cairo_fill(cr);
    }
}

// Five overlapping slices whose tilt goes from -0.3 to 0.3 radians. As cairo's positive angles
// turn clockwise on screen, the outer slices slope down to both sides and the pile looks domed.
// `w` is the width of the bowl they would fill, not of one slice.
void beefSlices(const Canvas& c, double cx, double cy, double w, const Rgb& meat) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 5; ++i) {
        double x = cx - w * 0.3 + i * w * 0.15, y = cy - w * 0.05 - (i % 2) * w * 0.03;
        // Saved and restored for each slice, or the shifts and turns would add up from one to the
        // next.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.3 + i * 0.15);
        ellipse(cr, 0, 0, w * 0.12, w * 0.06);
        fillOutline(cr, meat, 2.5, pal::outline);
        ellipse(cr, -w * 0.03, -w * 0.015, w * 0.05, w * 0.015);
        c.set(meat.lighter(0.35));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void onions(const Canvas& c, double cx, double cy, double w) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 6; ++i) {
        cairo_new_sub_path(cr);
        // With y running down, the arc from pi to 2 pi is the upper half of the ring, so each
        // onion piece is an open arch. The i % 3 term spreads them over three heights.
        cairo_arc(cr, cx - w * 0.3 + i * w * 0.12, cy - w * 0.08 + (i % 3) * w * 0.03, w * 0.05, M_PI, 2 * M_PI);
        c.set(pal::onion.darker(0.1));
        cairo_set_line_width(cr, w * 0.02);
        cairo_stroke(cr);
    }
}

void ginger(const Canvas& c, double cx, double cy, double w) {
    cairo_t* cr = c.cr();
    ellipse(cr, cx + w * 0.28, cy - w * 0.08, w * 0.07, w * 0.04);
    fillOutline(cr, Rgb(235, 90, 90), 2, pal::outline);
}

// `raw` leaves out the white and draws just the yolk with its highlight. The white must come
// first, since the yolk lies on it.
void egg(const Canvas& c, double cx, double cy, double w, bool raw) {
    cairo_t* cr = c.cr();
    if (!raw) {
        ellipse(cr, cx, cy, w * 0.16, w * 0.1);
        fillOutline(cr, pal::white, 2.5, pal::outline);
    }
    ellipse(cr, cx, cy - w * 0.01, w * 0.075, w * 0.06);
    fillOutline(cr, Rgb(255, 190, 40), 2.5, pal::outline);
    ellipse(cr, cx - w * 0.025, cy - w * 0.03, w * 0.02, w * 0.012);
    c.set(pal::white, 0.8);
    cairo_fill(cr);
}

// Two nested rounded rectangles; the inner one is smaller by 0.04 w at the sides and 0.03 w at top
// and bottom, which leaves a darker rim.
void tray(const Canvas& c, double cx, double cy, double w) {
    cairo_t* cr = c.cr();
    roundRect(cr, cx - w / 2, cy - w * 0.22, w, w * 0.44, w * 0.05);
    fillOutline(cr, pal::woodDark, 3.5, pal::outline);
    roundRect(cr, cx - w * 0.46, cy - w * 0.19, w * 0.92, w * 0.38, w * 0.04);
    c.set(pal::wood);
    cairo_fill(cr);
}

// Here the filling is drawn after the bowl, the reverse of the rice bowls, so the whole surface of
// the soup shows as if seen from above.
void smallBowl(const Canvas& c, double cx, double cy, double w, const Rgb& soup) {
    cairo_t* cr = c.cr();
    bowl(c, cx, cy, w, Rgb(120, 50, 40), pal::redDark);
    ellipse(cr, cx, cy, w * 0.46, w * 0.12);
    fillOutline(cr, soup, 2.5, pal::outline);
}

// `cy` is the lower end of the wisps, which rise 0.22 w from it. The line width has a floor of 2
// pixels, which applies to widths below 80, so that the steam stays visible on small icons.
void steam(const Canvas& c, double cx, double cy, double w) {
    cairo_t* cr = c.cr();
    c.set(pal::white, 0.7);
    cairo_set_line_width(cr, std::max(2.0, w * 0.025));
    for (int i = -1; i <= 1; ++i) {
        double x = cx + i * w * 0.15;
        cairo_move_to(cr, x, cy);
        cairo_curve_to(cr, x - w * 0.06, cy - w * 0.08, x + w * 0.06, cy - w * 0.14, x, cy - w * 0.22);
        cairo_stroke(cr);
    }
}

}  // namespace

// `id` indexes both tables and is also the case number in drawDish, so a new or moved dish must
// change in all three places. Ids are expected to be zero or more; those past the end wrap round
// to the start. The result points to a string literal, so it stays valid and must not be freed.
const char* dishName(int id, Lang lang) {
    static const char* kNames[kDishCount] = {"牛肉饭", "圆葱牛肉饭", "芝士牛肉饭", "猪肉饭", "套餐",
                                             "咖喱饭", "生蛋盖饭", "烤鲑鱼", "牛肉寿喜锅套餐", "铁板汉堡肉套餐"};
    static const char* kEnglish[kDishCount] = {"Beef Bowl",  "Onion Beef Bowl", "Cheesy Beef Bowl", "Pork Bowl",
                                               "Set Meal",   "Curry Rice",      "Raw Egg Bowl",     "Grilled Salmon",
                                               "Sukiyaki Set", "Sizzling Steak Set"};
    return (lang == Lang::En ? kEnglish : kNames)[id % kDishCount];
}

// Draws around (cx, cy) on top of what the canvas already holds, with no background. Unlike
// dishName it doesn't wrap the id: a value outside 0 to 9 draws nothing.
void drawDish(const Canvas& c, int id, double cx, double cy, double w) {
    cairo_t* cr = c.cr();
    double top = cy - w * 0.08;
    switch (id) {
        // The rice bowls share one recipe and differ by id in toppings and colours. For w = 200,
        // bw is 184 and the rim lies 16 above `cy`; the steam then reaches about 79 above `cy` and
        // the foot about 61 below, so the dish is roughly centred.
        case 0: case 1: case 2: case 3: case 6: {
            double bw = w * 0.92;
            // Steam comes first here, so the rice and meat cover its lower ends and it seems to
            // rise from behind them.
            steam(c, cx, top - bw * 0.12, bw);
            rice(c, cx, top, bw);
            Rgb meat = id == 3 ? Rgb(220, 150, 110) : pal::beef;
            beefSlices(c, cx, top, bw, meat);
            if (id == 1) onions(c, cx, top, bw);
            // The cheese sheet lies over the beef and its lower edge dips below the rim, where the
            // bowl drawn at the end cuts it off.
            if (id == 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, cx - bw * 0.3, top - bw * 0.1);
                cairo_curve_to(cr, cx - bw * 0.1, top - bw * 0.2, cx + bw * 0.2, top - bw * 0.05, cx + bw * 0.32,
                               top - bw * 0.1);
                cairo_line_to(cr, cx + bw * 0.3, top + bw * 0.03);
                cairo_curve_to(cr, cx + bw * 0.05, top + bw * 0.08, cx - bw * 0.1, top - bw * 0.02, cx - bw * 0.3,
                               top + bw * 0.02);
                cairo_close_path(cr);
                fillOutline(cr, Rgb(255, 214, 80), 2.5, pal::outline);
            }
            if (id == 6) egg(c, cx, top - bw * 0.05, bw, true);
            if (id != 6) ginger(c, cx, top, bw);
            if (id == 3) {
                for (int i = 0; i < 4; ++i) {
                    ellipse(cr, cx - bw * 0.15 + i * bw * 0.1, top - bw * 0.12, bw * 0.02, bw * 0.02);
                    c.set(pal::green);
                    cairo_fill(cr);
                }
            }
            Rgb body = id == 3 ? Rgb(60, 60, 70) : pal::red;
            // The bowl has to be last: it hides the lower half of the rice and whatever toppings
            // hang below the rim.
            bowl(c, cx, top, bw, body, id == 3 ? pal::gold : pal::cream);
            break;
        }
        case 4: {  // set meal on a tray: bowl, miso soup, salad
            tray(c, cx, cy + w * 0.05, w);
            // The main bowl's right edge is at -0.18 + 0.25 = 0.07 w and the soup bowl's left edge
            // at 0.24 - 0.15 = 0.09 w, so they stand side by side with a narrow gap. Widening
            // either one closes it.
            double bw = w * 0.5;
            rice(c, cx - w * 0.18, cy - w * 0.06, bw);
            beefSlices(c, cx - w * 0.18, cy - w * 0.06, bw, pal::beef);
            bowl(c, cx - w * 0.18, cy - w * 0.06, bw, pal::red, pal::cream);
            smallBowl(c, cx + w * 0.24, cy - w * 0.02, w * 0.3, Rgb(200, 150, 80));
            // The salad plate overlaps the foot of the soup bowl and is drawn after it, so it
            // stands in front.
            ellipse(cr, cx + w * 0.22, cy + w * 0.15, w * 0.16, w * 0.06);
            fillOutline(cr, pal::white, 2.5, pal::outline);
            for (int i = 0; i < 4; ++i) {
                ellipse(cr, cx + w * 0.16 + i * w * 0.04, cy + w * 0.13, w * 0.03, w * 0.02);
                c.set(pal::green);
                cairo_fill(cr);
            }
            break;
        }
        case 5: {  // curry rice on an oval plate
            ellipse(cr, cx, cy, w * 0.48, w * 0.22);
            fillOutline(cr, pal::white, 3.5, pal::outline);
            ellipse(cr, cx - w * 0.15, cy - w * 0.02, w * 0.2, w * 0.12);
            fillOutline(cr, pal::rice, 2.5, pal::outline);
            // The curry is drawn over the right end of the rice. Its last curve returns to the
            // starting point, bulging to the right, so the rice seems to push into the sauce.
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - w * 0.05, cy - w * 0.12);
            cairo_curve_to(cr, cx + w * 0.2, cy - w * 0.16, cx + w * 0.44, cy - w * 0.06, cx + w * 0.4, cy + w * 0.05);
            cairo_curve_to(cr, cx + w * 0.3, cy + w * 0.15, cx, cy + w * 0.16, cx - w * 0.05, cy + w * 0.08);
            cairo_curve_to(cr, cx + w * 0.02, cy, cx + w * 0.02, cy - w * 0.06, cx - w * 0.05, cy - w * 0.12);
            cairo_close_path(cr);
            fillOutline(cr, Rgb(200, 130, 40), 2.5, pal::outline);
            for (int i = 0; i < 4; ++i) {
                roundRect(cr, cx + w * 0.08 + i * w * 0.07, cy - w * 0.04 + (i % 2) * w * 0.05, w * 0.05, w * 0.04,
                          w * 0.01);
                fillOutline(cr, i % 2 ? pal::orange : Rgb(240, 200, 120), 1.5, pal::outline);
            }
            steam(c, cx, cy - w * 0.18, w);
            break;
        }
        case 7: {  // grilled salmon on a long plate
            roundRect(cr, cx - w * 0.48, cy - w * 0.16, w * 0.96, w * 0.32, w * 0.06);
            fillOutline(cr, Rgb(90, 130, 170), 3.5, pal::outline);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - w * 0.34, cy + w * 0.06);
            cairo_curve_to(cr, cx - w * 0.3, cy - w * 0.12, cx + w * 0.2, cy - w * 0.14, cx + w * 0.3, cy - w * 0.02);
            cairo_line_to(cr, cx + w * 0.26, cy + w * 0.08);
            cairo_close_path(cr);
            fillOutline(cr, Rgb(245, 140, 100), 3, pal::outline);
            c.set(Rgb(255, 220, 200));
            cairo_set_line_width(cr, 2.5);
            // Each move_to starts a separate line, so the four slanted stripes gather in one path
            // and a single stroke draws them all.
            for (int i = 0; i < 4; ++i) {
                cairo_move_to(cr, cx - w * 0.2 + i * w * 0.12, cy - w * 0.08);
                cairo_line_to(cr, cx - w * 0.24 + i * w * 0.12, cy + w * 0.05);
            }
            cairo_stroke(cr);
            ellipse(cr, cx + w * 0.36, cy + w * 0.05, w * 0.07, w * 0.05);
            fillOutline(cr, pal::white, 2, pal::outline);
            cairo_move_to(cr, cx + w * 0.3, cy - w * 0.06);
            cairo_line_to(cr, cx + w * 0.42, cy - w * 0.06);
            cairo_line_to(cr, cx + w * 0.36, cy - w * 0.12);
            cairo_close_path(cr);
            fillOutline(cr, pal::yellow, 2, pal::outline);
            break;
        }
        case 8: {  // sukiyaki pot on a tray
            tray(c, cx, cy + w * 0.06, w);
            ellipse(cr, cx, cy - w * 0.02, w * 0.34, w * 0.16);
            fillOutline(cr, Rgb(60, 60, 70), 3.5, pal::outline);
            // The broth is smaller than the pot and centred 0.02 w higher, so the rim shows 0.03 w
            // at the back and 0.07 w at the front, which gives the pot depth.
            ellipse(cr, cx, cy - w * 0.04, w * 0.28, w * 0.11);
            fillOutline(cr, Rgb(150, 90, 50), 2, pal::outline);
            // The helpers take a bowl width, so 0.7 w here and 0.6 w for the egg below merely
            // shrink them to suit the pot and the free corner of the tray.
            beefSlices(c, cx, cy - w * 0.02, w * 0.7, pal::beef);
            for (int i = 0; i < 3; ++i) {
                ellipse(cr, cx - w * 0.15 + i * w * 0.15, cy - w * 0.08, w * 0.035, w * 0.035);
                fillOutline(cr, pal::white, 1.5, pal::outline);
            }
            ellipse(cr, cx + w * 0.16, cy - w * 0.02, w * 0.05, w * 0.03);
            c.set(pal::green);
            cairo_fill(cr);
            egg(c, cx + w * 0.38, cy + w * 0.12, w * 0.6, true);
            steam(c, cx, cy - w * 0.2, w);
            break;
        }
        case 9: {  // hamburg steak on an iron plate
            tray(c, cx, cy + w * 0.06, w);
            ellipse(cr, cx - w * 0.05, cy, w * 0.38, w * 0.17);
            fillOutline(cr, Rgb(50, 50, 55), 3.5, pal::outline);
            // The handle starts at 0.3 w, inside the plate's right edge at 0.33 w, so no gap shows
            // between them.
            roundRect(cr, cx + w * 0.3, cy - w * 0.03, w * 0.15, w * 0.06, w * 0.02);
            fillOutline(cr, pal::woodDark, 2, pal::outline);
            ellipse(cr, cx - w * 0.08, cy - w * 0.02, w * 0.2, w * 0.1);
            fillOutline(cr, Rgb(130, 70, 40), 3, pal::outline);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - w * 0.2, cy - w * 0.06);
            cairo_curve_to(cr, cx - w * 0.1, cy - w * 0.12, cx + w * 0.02, cy - w * 0.1, cx + w * 0.06, cy - w * 0.03);
            // The curve ends where the sauce began, and the shape is filled without an outline, so
            // it needs no close_path.
            cairo_curve_to(cr, cx, cy + w * 0.02, cx - w * 0.15, cy, cx - w * 0.2, cy - w * 0.06);
            c.set(Rgb(110, 40, 30));
            cairo_fill(cr);
            roundRect(cr, cx + w * 0.1, cy + w * 0.0, w * 0.08, w * 0.05, w * 0.02);
            fillOutline(cr, pal::orange, 1.5, pal::outline);
            ellipse(cr, cx - w * 0.3, cy + w * 0.03, w * 0.05, w * 0.04);
            c.set(pal::green);
            cairo_fill(cr);
            steam(c, cx - w * 0.08, cy - w * 0.15, w);
            break;
        }
        default:
            break;
    }
}

}  // namespace assetgen
