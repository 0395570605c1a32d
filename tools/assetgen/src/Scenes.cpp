/*
 * Paints the backdrops with cairo from back to front: shapes are laid as paths, coloured and
 * filled, so later ones cover earlier ones and the order of the statements is the depth order.
 * Scatter in the skies and streets comes from a small number generator seeded with fixed values,
 * so a picture repeats from run to run. Skies and the shop front scale with the rectangle they are
 * given, while the room takes its openings from WallLayout and many street and counter details sit
 * at fixed pixels.
 */
#include "Scenes.h"

#include <cmath>

#include "Palette.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// The four ellipses share one path and one fill, so with alpha below 1 the overlaps are not
// painted twice and show no darker seams.
void cloud(const Canvas& c, double x, double y, double s, const Rgb& col, double alpha) {
    cairo_t* cr = c.cr();
    ellipse(cr, x, y, 46 * s, 22 * s);
    ellipse(cr, x - 34 * s, y + 6 * s, 30 * s, 16 * s);
    ellipse(cr, x + 36 * s, y + 6 * s, 32 * s, 17 * s);
    ellipse(cr, x + 6 * s, y - 14 * s, 30 * s, 20 * s);
    c.set(col, alpha);
    cairo_fill(cr);
}

// Stops run from 0 at the top edge to 1 at the bottom. The pattern axis is vertical, so its x of 0
// does not matter wherever the rectangle lies.
void gradient(const Canvas& c, double x, double y, double w, double h, std::initializer_list<std::pair<double, Rgb>> stops) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    for (auto& [t, col] : stops) cairo_pattern_add_color_stop_rgb(p, t, col.r, col.g, col.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so this drops only ours. The gradient stays the
    // current source of the context until the next colour is set.
    cairo_pattern_destroy(p);
}

// A linear congruential step that advances the caller's seed and relies on unsigned wrap-around.
// It returns bits 16 to 30, so 0 to 32767. From seed 7 the state becomes 3429651764 and the result
// is 19564; the first day cloud takes that modulo 640, which is 364, and scales it to the width.
unsigned hashStep(unsigned& s) {
    s = s * 1103515245u + 12345u;
    return (s >> 16) & 0x7fff;
}

}  // namespace

void drawSky(const Canvas& c, Sky sky, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    unsigned seed = 7;
    switch (sky) {
        case Sky::Day:
            gradient(c, x, y, w, h, {{0, Rgb(70, 160, 230)}, {0.3, Rgb(130, 200, 245)}, {1, Rgb(225, 245, 255)}});
            ellipse(cr, x + w * 0.8, y + h * 0.14, 50, 50);
            c.set(Rgb(255, 250, 200), 0.5);
            cairo_fill(cr);
            ellipse(cr, x + w * 0.8, y + h * 0.14, 36, 36);
            c.set(Rgb(255, 236, 150));
            cairo_fill(cr);
            // Only x is drawn from the generator. Height steps down evenly from 12% to 37% of the
            // sky, and the scale cycles through 0.7, 0.9 and 1.1.
            for (int i = 0; i < 6; ++i)
                cloud(c, x + (hashStep(seed) % 640) * w / 640, y + h * (0.12 + 0.05 * i), 0.7 + (i % 3) * 0.2,
                      pal::white, 0.95);
            break;
        case Sky::Evening:
            gradient(c, x, y, w, h, {{0, Rgb(90, 70, 150)}, {0.18, Rgb(200, 110, 140)}, {0.3, Rgb(245, 150, 90)},
                                     {1, Rgb(253, 214, 140)}});
            ellipse(cr, x + w * 0.25, y + h * 0.26, 44, 44);
            c.set(Rgb(255, 200, 110));
            cairo_fill(cr);
            for (int i = 0; i < 5; ++i)
                cloud(c, x + (hashStep(seed) % 640) * w / 640, y + h * (0.1 + 0.045 * i), 0.8, Rgb(250, 180, 170), 0.8);
            break;
        case Sky::Night:
            gradient(c, x, y, w, h, {{0, Rgb(16, 20, 54)}, {0.3, Rgb(34, 44, 100)}, {1, Rgb(70, 80, 140)}});
            for (int i = 0; i < 90; ++i) {
                // Each star takes three draws in a fixed order: x, y, then the one in the next
                // statement. The modulo 500 against 1136 keeps stars in the upper 44% of the sky.
                double sx = x + (hashStep(seed) % 640) * w / 640, sy = y + (hashStep(seed) % 500) * h / 1136;
                sparkle(c, sx, sy, 2 + hashStep(seed) % 5, Rgb(255, 250, 210), 0.9);
            }
            ellipse(cr, x + w * 0.75, y + h * 0.17, 40, 40);
            c.set(Rgb(255, 246, 200));
            cairo_fill(cr);
            // The crescent is made by covering the moon with a second disc, shifted 16 right and
            // 10 up, in the gradient's colour at stop 0.3. A change to that stop needs the same
            // change here.
            ellipse(cr, x + w * 0.75 + 16, y + h * 0.17 - 10, 36, 36);
            c.set(Rgb(34, 44, 100));
            cairo_fill(cr);
            break;
        case Sky::Rainbow: {
            gradient(c, x, y, w, h, {{0, Rgb(255, 200, 230)}, {0.3, Rgb(200, 230, 255)}, {1, Rgb(255, 250, 220)}});
            const Rgb bands[] = {{240, 80, 80}, {250, 160, 60}, {250, 220, 80}, {110, 200, 100},
                                 {80, 170, 230}, {130, 110, 210}, {190, 120, 210}};
            for (int i = 0; i < 7; ++i) {
                cairo_new_sub_path(cr);
                // Radii shrink by 18, the same as the line width, so the bands touch without gaps.
                // At a width of 640 they run from 396.8 to 288.8, so the outer bands leave the
                // picture at the sides. With y pointing down, the angles from pi to 2 pi trace the
                // upper half.
                cairo_arc(cr, x + w / 2, y + h * 0.36, w * 0.62 - i * 18, M_PI, 2 * M_PI);
                c.set(bands[i], 0.85);
                cairo_set_line_width(cr, 18);
                cairo_stroke(cr);
            }
            for (int i = 0; i < 40; ++i)
                sparkle(c, x + (hashStep(seed) % 640) * w / 640, y + (hashStep(seed) % 420) * h / 1136,
                        4 + hashStep(seed) % 8, pal::white, 0.9);
            for (int i = 0; i < 4; ++i) cloud(c, x + 80 + i * 160, y + h * (0.3 + (i % 2) * 0.02), 0.8, pal::white, 0.95);
            break;
        }
    }
}

void drawStreet(const Canvas& c, int id, double w, double ground, double bottom) {
    cairo_t* cr = c.cr();
    // Each scenery gets its own seed: 11, 42 or 73. All buildings draw from this one sequence, so
    // one more or one fewer hashStep call changes everything after it.
    unsigned seed = 11 + id * 31;
    // buildings along the horizon
    double x = -10;
    while (x < w + 10) {
        double bw = 60 + hashStep(seed) % 70;
        // Only the chosen branch runs, so a height costs one draw whatever the id. Heights are 50
        // to 99, 90 to 169 or 150 to 349.
        double bh = id == 0 ? 50 + hashStep(seed) % 50 : id == 1 ? 90 + hashStep(seed) % 80 : 150 + hashStep(seed) % 200;
        Rgb col = id == 0   ? Rgb(240, 220, 190).mix(Rgb(200, 160, 130), (hashStep(seed) % 100) / 100.0)
                  : id == 1 ? Rgb(240, 200, 170).mix(Rgb(170, 190, 210), (hashStep(seed) % 100) / 100.0)
                            : Rgb(150, 180, 210).mix(Rgb(110, 130, 170), (hashStep(seed) % 100) / 100.0);
        cairo_rectangle(cr, x, ground - bh, bw, bh);
        fillOutline(cr, col, 2.5, pal::outline.lighter(0.3));
        if (id == 0) {  // tiled roof
            cairo_move_to(cr, x - 8, ground - bh);
            cairo_line_to(cr, x + bw / 2, ground - bh - 30);
            cairo_line_to(cr, x + bw + 8, ground - bh);
            cairo_close_path(cr);
            fillOutline(cr, (hashStep(seed) % 2) ? Rgb(90, 100, 130) : Rgb(170, 80, 60), 2.5, pal::outline.lighter(0.3));
        }
        if (id == 1) {  // awning
            for (int k = 0; k < 5; ++k) {
                cairo_rectangle(cr, x + k * bw / 5, ground - 42, bw / 5, 14);
                // Reads a bit of the seed without advancing it, so all coloured stripes of one
                // awning match and the sequence is left as it was.
                c.set(k % 2 ? pal::white : ((seed >> 3) % 2 ? pal::red : pal::green));
                cairo_fill(cr);
            }
        }
        // windows
        int cols = static_cast<int>(bw / 22), rows = static_cast<int>((bh - 20) / 26);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                // The lowest row would be painted over the awning. A building 90 high has two
                // rows, and the second would span 52 to 38 above the ground, where the awning
                // takes 42 to 28.
                if (id == 1 && r == rows - 1) continue;
                roundRect(cr, x + 8 + k * 22, ground - bh + 12 + r * 26, 12, 14, 2);
                c.set(id == 2 ? Rgb(210, 235, 255) : Rgb(255, 244, 200), 0.9);
                cairo_fill(cr);
            }
        x += bw + (id == 2 ? 4 : 12);
    }
    if (id == 0) {  // trees and a pole
        for (int i = 0; i < 4; ++i) {
            double tx = 40 + i * 170;
            cairo_rectangle(cr, tx - 4, ground - 30, 8, 30);
            c.set(pal::woodDark);
            cairo_fill(cr);
            ellipse(cr, tx, ground - 44, 26, 24);
            fillOutline(cr, pal::green, 2.5, pal::outline.lighter(0.3));
        }
    }
    // pavement and road
    cairo_rectangle(cr, 0, ground, w, 30);
    c.set(Rgb(210, 200, 190));
    cairo_fill(cr);
    // `bottom` is a y coordinate and not a height, hence the subtraction of the ground and the 30
    // of pavement.
    cairo_rectangle(cr, 0, ground + 30, w, bottom - ground - 30);
    c.set(Rgb(120, 120, 130));
    cairo_fill(cr);
    // The dashes have fixed places from 10 to 690 and do not follow `w`.
    for (int i = 0; i < 8; ++i) {
        cairo_rectangle(cr, i * 90 + 10, ground + 70, 50, 8);
        c.set(pal::white, 0.8);
        cairo_fill(cr);
    }
}

void drawShutter(const Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, x, y, w, h);
    c.set(Rgb(170, 176, 184));
    cairo_fill(cr);
    // A slat is 22 high: a light strip of 11, the base grey below it, and a dark line near its
    // foot. The rail and handle come after the loop so that they lie over the slats.
    for (double sy = y; sy < y + h; sy += 22) {
        cairo_rectangle(cr, x, sy, w, 11);
        c.set(Rgb(190, 196, 204));
        cairo_fill(cr);
        cairo_move_to(cr, x, sy + 21);
        cairo_line_to(cr, x + w, sy + 21);
        c.set(Rgb(120, 126, 134));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, x, y + h - 24, w, 24);
    fillOutline(cr, Rgb(110, 116, 124), 3, pal::outline);
    roundRect(cr, x + w / 2 - 40, y + h - 34, 80, 14, 5);
    fillOutline(cr, Rgb(80, 84, 90), 2.5, pal::outline);
}

void drawShopFront(const Canvas& c, double x, double y, double w, double h, bool shutterDown) {
    cairo_t* cr = c.cr();
    // walls
    cairo_rectangle(cr, x, y + h * 0.18, w, h * 0.82);
    fillOutline(cr, pal::cream, 4, pal::outline);
    // roof
    cairo_move_to(cr, x - w * 0.06, y + h * 0.2);
    cairo_line_to(cr, x + w * 0.06, y);
    cairo_line_to(cr, x + w * 0.94, y);
    cairo_line_to(cr, x + w * 1.06, y + h * 0.2);
    cairo_close_path(cr);
    // The eaves reach 6% of the width past the walls on both sides, so the caller must leave that
    // room. Walls start at 18% of the height and the roof ends at 20%, which hides their top edge.
    fillOutline(cr, pal::redDark, 4, pal::outline);
    // sign board
    roundRect(cr, x + w * 0.15, y + h * 0.22, w * 0.7, h * 0.16, 10);
    fillOutline(cr, pal::orange, 4, pal::outline);
    title(c, c.tr("牛肉饭", "BEEF BOWL"), x + w / 2, y + h * 0.3, h * 0.1);
    // entrance
    double ex = x + w * 0.14, ey = y + h * 0.44, ew = w * 0.72, eh = h * 0.56;
    // Both branches fill the same rectangle, so the sign and walls need not know whether the shop
    // is open.
    if (shutterDown) {
        drawShutter(c, ex, ey, ew, eh);
    } else {
        cairo_rectangle(cr, ex, ey, ew, eh);
        fillOutline(cr, Rgb(255, 236, 180), 4, pal::outline);
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, ex + i * ew / 4 + 4, ey + 4, ew / 4 - 8, eh * 0.42);
            c.set(i % 2 ? pal::red : pal::redDark);
            cairo_fill(cr);
        }
        TextStyle t;
        t.size = eh * 0.14;
        c.text(c.tr("牛 肉 饭", "BEEF BOWL"), ex + ew / 2, ey + eh * 0.22, t);
    }
}

void drawInterior(const Canvas& c, int id, bool cutOpenings) {
    cairo_t* cr = c.cr();
    using L = WallLayout;
    const double W = c.width();
    Rgb wall = id == 0 ? Rgb(250, 236, 205) : Rgb(196, 134, 80);
    Rgb beam = id == 0 ? pal::woodDark : Rgb(110, 60, 35);
    // ceiling
    woodPlanks(c, 0, 0, W, 110, 40, true, beam);
    // wall
    if (id == 0) {
        // Starts 10 above the ceiling's lower edge, so the two overlap and leave no gap.
        cairo_rectangle(cr, 0, 100, W, L::floorY - 100);
        c.set(wall);
        cairo_fill(cr);
    } else {
        woodPlanks(c, 0, 100, W, L::floorY - 100, 32, true, wall);
    }
    // wainscot
    woodPlanks(c, 0, L::floorY - 50, W, 50, 24, true, id == 0 ? pal::wood : Rgb(120, 70, 40));
    // floor
    woodPlanks(c, 0, L::floorY, W, c.height() - L::floorY, 56, false, id == 0 ? Rgb(214, 170, 118) : Rgb(150, 96, 60));
    cairo_rectangle(cr, 0, L::floorY, W, 8);
    c.set(beam);
    cairo_fill(cr);
    // window and door frames
    auto frame = [&](double fx, double fy, double fw, double fh) {
        cairo_rectangle(cr, fx - 10, fy - 10, fw + 20, fh + 20);
        // The frame is a solid block 10 larger than the opening on each side. Without cutOpenings
        // the openings therefore stay filled with the beam colour.
        fillOutline(cr, beam, 4, pal::outline);
    };
    frame(L::doorX, L::doorTop, L::doorW, L::doorBottom - L::doorTop);
    frame(L::winLeftX, L::winTop, L::winW, L::winBottom - L::winTop);
    frame(L::winRightX, L::winTop, L::winW, L::winBottom - L::winTop);
    // menu tags on the wall
    // English stands on the narrow tags a letter a line, as the Chinese does a character a line.
    const char* menus[] = {"牛肉饭", "猪肉饭", "咖喱饭", "套餐"};
    const char* englishMenus[] = {"B\nE\nE\nF", "P\nO\nR\nK", "C\nU\nR\nR\nY", "S\nE\nT"};
    for (int i = 0; i < 4; ++i) {
        // Two tags stand on each side of the door, at x 112, 156, 452 and 496. Being 36 wide, they
        // fit between the frames, which leave 102 to 200 free on the left and 440 to 538 on the
        // right.
        double mx = (i < 2 ? 112 + i * 44 : 452 + (i - 2) * 44), my = 160;
        roundRect(cr, mx, my, 36, 120, 4);
        fillOutline(cr, id == 0 ? pal::paper : pal::cream, 3, pal::outline);
        TextStyle t;
        t.size = 16;
        t.colour = pal::ink;
        t.maxWidth = 20;
        c.text(c.tr(menus[i], englishMenus[i]), mx + 18, my + 60, t);
    }
    // lamps
    for (int i = 0; i < (id == 0 ? 3 : 5); ++i) {
        double lx = id == 0 ? 120 + i * 200 : 64 + i * 128;
        cairo_move_to(cr, lx, 0);
        cairo_line_to(cr, lx, 60);
        c.set(pal::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        if (id == 1) {
            ellipse(cr, lx, 82, 22, 28);
            fillOutline(cr, pal::red, 3, pal::outline);
            TextStyle t;
            t.size = 16;
            c.text(c.tr("福", "JOY"), lx, 82, t);
        } else {
            cairo_new_sub_path(cr);
            // The arc is closed along its flat lower side, giving a dome from y 52 to 78. It
            // covers the end of the cord, which stops at 60.
            cairo_arc(cr, lx, 78, 26, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillOutline(cr, pal::yellow, 3, pal::outline);
        }
    }
    if (cutOpenings) {
        // CLEAR erases to transparent whatever the source colour, so what lies behind the room can
        // show through. This must follow the walls and frames, and come before the curtain and
        // sills, which have to survive over the holes. OVER is restored afterwards, or every later
        // shape would erase as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, L::doorX, L::doorTop, L::doorW, L::doorBottom - L::doorTop);
        cairo_rectangle(cr, L::winLeftX, L::winTop, L::winW, L::winBottom - L::winTop);
        cairo_rectangle(cr, L::winRightX, L::winTop, L::winW, L::winBottom - L::winTop);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // curtain over the door with the shop's name
    for (int i = 0; i < 3; ++i) {
        roundRect(cr, L::doorX + i * L::doorW / 3 + 2, L::doorTop - 6, L::doorW / 3 - 4, 64, 4);
        fillOutline(cr, id == 0 ? pal::navy : pal::red, 3, pal::outline);
    }
    TextStyle t;
    t.size = 30;
    t.outline = 2;
    t.outlineColour = pal::ink;
    c.text(c.tr("牛 肉 饭", "BEEF BOWL"), L::doorX + L::doorW / 2, L::doorTop + 26, t);
    // window sills
    for (double wx : {L::winLeftX, L::winRightX}) {
        cairo_rectangle(cr, wx - 14, L::winBottom + 6, L::winW + 28, 12);
        fillOutline(cr, pal::woodLight, 3, pal::outline);
    }
    // tables for the back rows
    for (int row = 0; row < 2; ++row) {
        double ty = row == 0 ? 400 : 500;
        cairo_rectangle(cr, 10, ty, W - 20, 16);
        fillOutline(cr, id == 0 ? pal::woodLight : Rgb(170, 110, 70), 3, pal::outline);
    }
}

// The counter's top edge stays below the front row's faces; the cups stand in the gaps
// between the front seats.
void drawCounter(const Canvas& c, int id, double w, double h) {
    cairo_t* cr = c.cr();
    Rgb top = id == 0 ? pal::woodLight : Rgb(150, 85, 50);
    Rgb face = id == 0 ? pal::wood : Rgb(100, 55, 35);
    // The strip above y0 is left unpainted except for the cups, which rise into it.
    const double y0 = 50;
    // top surface
    cairo_rectangle(cr, 0, y0, w, 56);
    fillOutline(cr, top, 4, pal::outline);
    cairo_rectangle(cr, 0, y0 + 6, w, 10);
    c.set(pal::white, 0.3);
    cairo_fill(cr);
    // front face with panels
    cairo_rectangle(cr, 0, y0 + 56, w, h - y0 - 56);
    fillOutline(cr, face, 4, pal::outline);
    for (int i = 0; i < 5; ++i) {
        // Panels end 26 above the bottom edge, so `h` must be more than 150 for them to have any
        // height.
        roundRect(cr, 14 + i * (w - 28) / 5, y0 + 74, (w - 28) / 5 - 14, h - y0 - 100, 8);
        fillOutline(cr, face.darker(0.12), 3, face.darker(0.35));
    }
    cairo_rectangle(cr, 0, y0 + 56, w, 12);
    c.set(id == 0 ? pal::red : pal::gold);
    cairo_fill(cr);
    const double gaps[4] = {142, 264, 381, 492};  // between the front seats
    for (double gap : gaps) {
        // The shift of 11 centres the pair on the gap: for 142 the cup spans 119 to 143 and the
        // red piece 147 to 165, and the middle of 119 to 165 is 142. Both stand on y0 + 10. The
        // gaps are fixed pixels and do not scale with `w`.
        double x = gap - 11;
        roundRect(cr, x - 12, y0 - 24, 24, 34, 6);
        fillOutline(cr, id == 0 ? Rgb(120, 170, 140) : Rgb(60, 60, 70), 3, pal::outline);
        roundRect(cr, x + 16, y0 - 16, 18, 26, 3);
        fillOutline(cr, pal::red, 2.5, pal::outline);
    }
}

}  // namespace assetgen
