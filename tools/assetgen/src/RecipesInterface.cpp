// Buttons, bars, badges, the footer, the menu panel, the settings window and the
// motivation mini-game.
#include <cmath>

#include "Dishes.h"
#include "Palette.h"
#include "People.h"
#include "Recipes.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// A footer button: an icon drawing above a caption on a plate.
void footerButton(const Canvas& c, const std::string& caption, const Rgb& colour, bool current,
                  const std::function<void(double cx, double cy)>& icon) {
    double w = c.width(), h = c.height();
    // The plate leaves 4 at the sides and bottom and 8 at the top. The current button gets the
    // darker plate, so the selected look is a sunken one rather than a brighter one.
    panel(c, 4, 8, w - 8, h - 12, 18, current ? colour.darker(0.25) : colour);
    if (current) {
        // The sheen starts 4 inside the plate's top and sides but ends at h - 16, which is 12
        // above the plate's bottom edge at h - 4, leaving a thicker lip there.
        roundRect(c.cr(), 8, 12, w - 16, h - 28, 14);
        c.set(pal::white, 0.15);
        cairo_fill(c.cr());
    }
    // The disc and the icon hang from the top at a fixed y of 58, while the caption hangs from the
    // bottom at h - 34. With a radius of 38 the disc ends at y = 96, so a picture has to be tall
    // enough to keep the caption below that.
    ellipse(c.cr(), w / 2, 58, 38, 38);
    c.set(pal::white, current ? 0.3 : 0.9);
    cairo_fill(c.cr());
    // The icon is drawn before this function returns, which is what lets callers pass functions
    // that capture their own locals by reference. It gets the disc's centre, so an icon is laid
    // out around (cx, cy) and should stay within about 38 of it.
    icon(w / 2, 58);
    title(c, caption, w / 2, h - 34, 26, pal::white, colour.darker(0.5));
}

// Draws one metal slat across the full width: a light-to-dark vertical gradient, then a dark line
// along the bottom. The line is 2 wide and centred on h - 1, so it covers the last two pixel rows.
void slat(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 1, w, h - 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.86, 0.87, 0.9);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.62, 0.66);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context took its own reference to the pattern in cairo_set_source, so this drops only
    // the one held here. Leaving it out would leak a pattern for each slat drawn.
    cairo_pattern_destroy(p);
    cairo_move_to(cr, 0, h - 1);
    cairo_line_to(cr, w, h - 1);
    c.set(pal::outline, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void barTrack(const Canvas& c, double x, double y, double w, double h, const Rgb& rim) {
    roundRect(c.cr(), x + 2, y + 2, w - 4, h - 4, (h - 4) / 2);
    fillOutline(c.cr(), pal::ink.lighter(0.15), 3.5, rim);
}

// The slot of the girl screen's waiting picture (150 x 96) that the countdown is written
// into: its centre is 13 right of and 21 above the picture's (Girl::RewardButton).
struct SlotRect {
    double x, y, w, h;
};
// The centre works out as 32 + 112 / 2 = 88 and 6 + 42 / 2 = 27, against 75 and 48 for the
// picture. A change to one of the four numbers needs a matching change to another to keep that
// centre.
constexpr SlotRect kWaitingSlot{32, 6, 112, 42};

// The motivation bar's fill picture, laid over the track drawn in the middle of the board.
constexpr double kYarukiBarWidth = 500, kYarukiBarHeight = 56;

// Makes the whole picture a track, for bars whose frame is a picture of its own rather than part
// of a larger board.
void barFrame(const Canvas& c, const Rgb& rim) { barTrack(c, 0, 0, c.width(), c.height(), rim); }

// Draws the coloured part of a bar, to be laid over a track. The gradient runs from a at the top
// to b at the bottom, with a pale gloss over the upper part. The inset keeps the colour off the
// track's rim: barTrack's rim ends 2 + 1.75 = 3.75 inside its rectangle, so for pictures of equal
// size an inset of 4 just clears it.
void barFill(const Canvas& c, const Rgb& a, const Rgb& b, double inset) {
    cairo_t* cr = c.cr();
    double h = c.height() - 2 * inset;
    roundRect(cr, inset, inset, c.width() - 2 * inset, h, h / 2);
    linearFill(cr, 0, inset, a, 0, inset + h, b);
    // The gloss starts 6 in from each end and 3 down, and is 0.3 of the bar's height. The picture
    // must be wider than 2 * inset + 12, or the gloss has no width left.
    roundRect(cr, inset + 6, inset + 3, c.width() - 2 * inset - 12, h * 0.3, h * 0.15);
    c.set(pal::white, 0.4);
    cairo_fill(cr);
}

// Draws a round button with a cross. All sizes come from the width and the height is not read, so
// the picture is expected to be square.
void closeButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width();
    // The dark disc sits lower than the red face and shows as a rim under it. For w = 60 it
    // reaches down to y = 58, while the face ends at 54.
    ellipse(cr, w / 2, w / 2 + 2, w / 2 - 4, w / 2 - 4);
    c.set(pal::redDark);
    cairo_fill(cr);
    ellipse(cr, w / 2, w / 2 - 1, w / 2 - 4, w / 2 - 5);
    fillOutline(cr, pal::red, 3.5, pal::white);
    c.set(pal::white);
    cairo_set_line_width(cr, w * 0.11);
    // The arms of the cross reach 0.2 of the width each way from (w / 2, w / 2 - 1), the centre of
    // the raised face and not of the picture. Moving the face means moving the cross with it.
    double k = w * 0.2;
    cairo_move_to(cr, w / 2 - k, w / 2 - 1 - k);
    cairo_line_to(cr, w / 2 + k, w / 2 - 1 + k);
    cairo_move_to(cr, w / 2 + k, w / 2 - 1 - k);
    cairo_line_to(cr, w / 2 - k, w / 2 - 1 + k);
    cairo_stroke(cr);
}

// The drawn icon of a settings row, centred on (cx, cy), about 2r across: a bell, a note, a
// speaker or a speech balloon, all in one line weight so the four rows match.
void settingIcon(const Canvas& c, const std::string& kind, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    const Rgb ink = pal::woodDark;
    cairo_set_line_width(cr, 2.5);
    // Round joins keep the pointed corners of the beam and the speaker from ending in sharp
    // mitres. The setting is not restored, so it stays on the context after the icon is drawn.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (kind == "push") {  // bell
        // Two mirrored curves run from the left rim over the crown to the right rim, and closing
        // the path gives the flat mouth of the bell. The clapper is drawn afterwards, so it lies
        // over that edge.
        cairo_move_to(cr, cx - r, cy + r * 0.6);
        cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.3, cx - r * 0.8, cy - r, cx, cy - r);
        cairo_curve_to(cr, cx + r * 0.8, cy - r, cx + r * 0.6, cy + r * 0.3, cx + r, cy + r * 0.6);
        cairo_close_path(cr);
        fillOutline(cr, pal::yellow, 2.5, ink);
        ellipse(cr, cx, cy + r * 0.8, r * 0.25, r * 0.25);
        fillOutline(cr, pal::yellow, 2.5, ink);
    } else if (kind == "bgm") {  // two beamed notes
        ellipse(cr, cx - r * 0.55, cy + r * 0.65, r * 0.35, r * 0.28);
        ellipse(cr, cx + r * 0.65, cy + r * 0.45, r * 0.35, r * 0.28);
        c.set(ink);
        cairo_fill(cr);
        // One open path, up, across and down, makes both stems and the slanted beam. Each stem
        // rises from the right edge of its head: the left head ends at -0.55r + 0.35r = -0.2r and
        // its stem stands at -0.22r.
        cairo_move_to(cr, cx - r * 0.22, cy + r * 0.65);
        cairo_line_to(cr, cx - r * 0.22, cy - r * 0.75);
        cairo_line_to(cr, cx + r * 0.98, cy - r * 0.95);
        cairo_line_to(cr, cx + r * 0.98, cy + r * 0.45);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    } else if (kind == "se") {  // speaker with waves
        // The outline goes round a small box on the left and a cone that widens to the right, with
        // the mouth of the cone on x = cx.
        cairo_move_to(cr, cx - r, cy - r * 0.35);
        cairo_line_to(cr, cx - r * 0.55, cy - r * 0.35);
        cairo_line_to(cr, cx, cy - r * 0.85);
        cairo_line_to(cr, cx, cy + r * 0.85);
        cairo_line_to(cr, cx - r * 0.55, cy + r * 0.35);
        cairo_line_to(cr, cx - r, cy + r * 0.35);
        cairo_close_path(cr);
        fillOutline(cr, pal::blue, 2.5, ink);
        for (int i = 1; i <= 2; ++i) {
            // cairo_arc draws a line from the current point to its start if there is one. Starting
            // a new sub-path keeps the second wave from being tied to the end of the first. The
            // waves have radii of 0.45r and 0.9r and span 45 degrees above and below the axis.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 0.45 * i, -M_PI / 4, M_PI / 4);
        }
        c.set(ink);
        cairo_stroke(cr);
    } else {  // speech balloon with three dots
        // Any kind other than the three tested above ends up here, including a misspelt one; the
        // settings recipe relies on this for "voice".
        roundRect(cr, cx - r, cy - r * 0.8, 2 * r, r * 1.3, r * 0.4);
        // The tail is a separate open sub-path that starts on the body's bottom edge, at -0.8r +
        // 1.3r = 0.5r. Cairo closes open sub-paths when filling, so it needs no closing line.
        cairo_move_to(cr, cx - r * 0.4, cy + r * 0.5);
        cairo_line_to(cr, cx - r * 0.7, cy + r);
        cairo_line_to(cr, cx, cy + r * 0.5);
        fillOutline(cr, pal::pink, 2.5, ink);
        for (int i = -1; i <= 1; ++i) ellipse(cr, cx + i * r * 0.5, cy - r * 0.15, r * 0.14, r * 0.14);
        c.set(ink);
        cairo_fill(cr);
    }
}

// Draws the big push button in one of two states. Only the cap's height above the base, the shade
// of its top, the words and the pointing finger differ, so the base stays put when one picture
// replaces the other.
void yarukiButton(const Canvas& c, bool pressed) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    double cx = w / 2, base = h - 40;
    ellipse(cr, cx, base, w * 0.46, 34);
    fillOutline(cr, Rgb(90, 94, 110), 4, pal::outline);
    // The lift is how far the cap's top stands above the base. Going from 50 to 18 makes the cap
    // sink by 32 between the two pictures.
    double lift = pressed ? 18 : 50;
    // The cap is built from the back to the front: a rectangle for its side, an ellipse that
    // rounds the side's lower edge, then the top face. All three share the half-width 0.36w, and
    // the order matters because each covers the straight edge of the one before.
    cairo_rectangle(cr, cx - w * 0.36, base - lift, w * 0.72, lift);
    c.set(pal::redDark);
    cairo_fill(cr);
    ellipse(cr, cx, base, w * 0.36, 26);
    c.set(pal::redDark);
    cairo_fill(cr);
    ellipse(cr, cx, base - lift, w * 0.36, 26);
    fillOutline(cr, pressed ? pal::red.darker(0.1) : pal::red, 4, pal::outline);
    ellipse(cr, cx - w * 0.12, base - lift - 8, w * 0.12, 8);
    c.set(pal::white, 0.5);
    cairo_fill(cr);
    // The words stay at y = 60 in both states and do not follow the cap down.
    title(c, pressed ? c.tr("嘿！", "Hya!") : c.tr("连打！", "Mash!"), cx, 60, 48, pressed ? pal::yellow : pal::white, pal::redDark);
    if (!pressed) {
        finger(c, cx + 60, 150, 0.8);
    }
}

}  // namespace

// Registers one drawing function for each picture name pattern. A function gets the canvas to fill
// and the match, whose groups tell it which variant to draw, so a group's number in a pattern and
// the index read in its function have to change together. Most recipes work from the canvas's
// width and height, but several use fixed offsets that suit one picture size.
void addInterfaceRecipes(Recipes& r) {
    // footer
    r.add(R"(menu/main_footer_bg\.png)", [](const Canvas& c, const Match&) {
        woodPlanks(c, 0, 0, c.width(), c.height(), 40, true, pal::wood);
        // The red strip covers y 0 to 10 and the dark line y 10 to 14, both laid over the planks,
        // so the planks have to be drawn first.
        cairo_rectangle(c.cr(), 0, 0, c.width(), 10);
        c.set(pal::red);
        cairo_fill(c.cr());
        cairo_rectangle(c.cr(), 0, 10, c.width(), 4);
        c.set(pal::outline);
        cairo_fill(c.cr());
    });
    r.add(R"(menu/main_footer_sara_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        // Here the digit picks between two different buttons, 0 for washing and 1 for the shop,
        // and neither is drawn as current. In the album and statistics patterns below, the same
        // digit picks the current or the plain look.
        bool wash = m.number(1) == 0;
        footerButton(c, wash ? c.tr("洗碗", "Wash") : c.tr("店铺", "Shop"), pal::teal, false, [&](double cx, double cy) {
            if (wash) {
                ellipse(c.cr(), cx, cy + 6, 28, 12);
                fillOutline(c.cr(), pal::white, 3, pal::outline);
                for (int i = 0; i < 3; ++i) {
                    // The middle bubble is raised by 8 through i % 2: the three centres are at cy
                    // - 14, cy - 22 and cy - 14, 14 apart.
                    ellipse(c.cr(), cx - 14 + i * 14, cy - 14 - (i % 2) * 8, 7, 7);
                    fillOutline(c.cr(), Rgb(200, 235, 255), 2, pal::blue);
                }
            } else {
                drawDish(c, 0, cx, cy + 8, 62);
            }
        });
    });
    r.add(R"(menu/main_footer_sara_bg\.png)", [](const Canvas& c, const Match&) {
        roundRect(c.cr(), 0, 0, c.width(), c.height(), 20);
        c.set(pal::white, 0.25);
        cairo_fill(c.cr());
        // The six bubbles zigzag between y = 20 and y = 30 at a fixed spacing of 20. The last one
        // ends at x = 16 + 100 + 6 = 122 whatever the picture's width.
        for (int i = 0; i < 6; ++i) {
            ellipse(c.cr(), 16 + i * 20, 20 + (i % 2) * 10, 6, 6);
            c.set(pal::white, 0.5);
            cairo_fill(c.cr());
        }
    });
    r.add(R"(menu/main_footer_sara_bar0\.png)", [](const Canvas& c, const Match&) { barFrame(c, pal::white); });
    r.add(R"(menu/main_footer_sara_bar1\.png)", [](const Canvas& c, const Match&) {
        // The inset of 4 goes with the rim of the bar0 frame above, whose inner edge lies 3.75 in.
        barFill(c, Rgb(140, 220, 255), pal::blue, 4);
    });
    r.add(R"(menu/main_footer_sara_awa\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width();
        ellipse(cr, w / 2, w / 2, w / 2 - 3, w / 2 - 3);
        fillOutline(cr, Rgb(210, 240, 255), 2.5, Rgb(120, 190, 240), 0.6);
        // The small bright ellipse, up and to the left of the centre, is the reflection that makes
        // the disc read as a bubble.
        ellipse(cr, w * 0.35, w * 0.33, w * 0.12, w * 0.08);
        c.set(pal::white, 0.95);
        cairo_fill(cr);
    });
    // Takes a canvas and returns the icon function that footerButton expects. The result holds a
    // reference to that canvas and must not outlive it, which holds here because footerButton
    // calls it at once.
    auto iconHistory = [](const Canvas& c) {
        return [&c](double cx, double cy) {
            roundRect(c.cr(), cx - 22, cy - 26, 44, 52, 6);
            fillOutline(c.cr(), pal::red, 3, pal::outline);
            roundRect(c.cr(), cx - 14, cy - 18, 28, 36, 3);
            c.set(pal::cream);
            cairo_fill(c.cr());
            starPath(c.cr(), cx, cy, 10, 4, 5);
            c.set(pal::gold);
            cairo_fill(c.cr());
        };
    };
    // The factory is captured by copy. It is a local of addInterfaceRecipes, so a reference to it
    // would dangle once that function has returned and the recipe is run later.
    r.add(R"(menu/main_footer_history_(0|1)\.png)", [iconHistory](const Canvas& c, const Match& m) {
        footerButton(c, c.tr("图鉴", "Album"), pal::orange, m.number(1) == 0, iconHistory(c));
    });
    r.add(R"(menu/main_footer_meisai_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        footerButton(c, c.tr("统计", "Stats"), pal::green, m.number(1) == 0, [&c](double cx, double cy) {
            for (int i = 0; i < 3; ++i) {
                // The bars grow by 12, to 14, 26 and 38, and each top is computed upwards from the
                // shared floor at cy + 20. They start 17 apart and are 13 wide, so the group spans
                // cx - 24 to cx + 23, nearly centred.
                double bh = 14 + i * 12;
                cairo_rectangle(c.cr(), cx - 24 + i * 17, cy + 20 - bh, 13, bh);
                fillOutline(c.cr(), i == 2 ? pal::red : pal::blue, 2.5, pal::outline);
            }
        });
    });
    r.add(R"(menu/main_footer_item_1\.png)", [](const Canvas& c, const Match&) {
        footerButton(c, c.tr("道具", "Items"), pal::pink, false, [&c](double cx, double cy) {
            roundRect(c.cr(), cx - 28, cy - 16, 56, 32, 5);
            fillOutline(c.cr(), pal::yellow, 3, pal::outline);
            // The dashed tear line splits the 56 wide ticket into 38 on the left and 18 on the
            // right, and the word is centred on the larger part.
            cairo_move_to(c.cr(), cx + 10, cy - 16);
            cairo_line_to(c.cr(), cx + 10, cy + 16);
            c.set(pal::outline);
            const double dash[] = {4, 4};
            cairo_set_dash(c.cr(), dash, 2, 0);
            cairo_set_line_width(c.cr(), 2);
            cairo_stroke(c.cr());
            // A dash pattern stays on the context until it is changed. A count of 0 turns it off,
            // so that later strokes, such as outlines drawn after this, come out solid.
            cairo_set_dash(c.cr(), nullptr, 0, 0);
            TextStyle t;
            t.size = 14;
            t.colour = pal::red;
            c.text(c.tr("券", "VIP"), cx - 8, cy, t);
        });
    });
    r.add(R"(menu/main_footer_set_1\.png)", [](const Canvas& c, const Match&) {
        footerButton(c, c.tr("设定", "Settings"), pal::purple, false, [&c](double cx, double cy) {
            // An eight-pointed star whose inner radius of 19 is close to its outer radius of 26
            // has blunt teeth and passes for a gear. The hub is filled with the colour of the
            // button's plate.
            starPath(c.cr(), cx, cy, 26, 19, 8);
            fillOutline(c.cr(), pal::greyLight, 3, pal::outline);
            ellipse(c.cr(), cx, cy, 9, 9);
            fillOutline(c.cr(), pal::purple, 2.5, pal::outline);
        });
    });
    r.add(R"(menu/main_coupon\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        roundRect(cr, 4, 4, w - 8, h - 8, 12);
        fillOutline(cr, pal::yellow, 4, pal::outline);
        roundRect(cr, 14, 14, w - 28, h - 28, 8);
        c.set(pal::red);
        cairo_set_line_width(cr, 3);
        const double dash[] = {8, 6};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        // The words are centred on 0.42 of the width instead of the middle, which leaves the right
        // end for the dish centred at 0.84. Their sizes follow the height, so a narrower picture
        // of the same height brings words and dish closer together.
        title(c, c.tr("优惠券", "Coupon"), w * 0.42, h * 0.42, h * 0.32, pal::red, pal::white);
        TextStyle t;
        t.size = h * 0.15;
        t.colour = pal::ink;
        c.text(c.tr("客人蜂拥而至！", "Customers galore!"), w * 0.42, h * 0.75, t);
        drawDish(c, 0, w * 0.84, h * 0.55, h * 0.55);
    });
    r.add(R"(menu/main_area_close_bg\.png)", [](const Canvas& c, const Match&) {
        cairo_rectangle(c.cr(), 0, 4, c.width(), c.height() - 8);
        fillOutline(c.cr(), pal::red, 3, pal::outline);
        // Forty stripes, 10 wide and 20 apart, reach x = 790. A wider picture would be plain
        // beyond that; on a narrower one the surplus falls outside the surface and has no effect.
        for (int i = 0; i < 40; ++i) {
            cairo_rectangle(c.cr(), i * 20, 6, 10, c.height() - 12);
            c.set(pal::white, 0.12);
            cairo_fill(c.cr());
        }
    });
    r.add(R"(menu/main_area_(open|close)\.png)", [](const Canvas& c, const Match& m) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        cairo_new_sub_path(cr);
        // The tab has rounded corners only at the top. Its sides run straight down to the bottom
        // edge of the picture, with no margin there.
        cairo_move_to(cr, 4, h);
        cairo_line_to(cr, 4, 20);
        // With y pointing down, cairo's angles grow clockwise on screen, so pi to 1.5 pi is the
        // upper left corner and 1.5 pi to 2 pi the upper right.
        cairo_arc(cr, 24, 24, 20, M_PI, 1.5 * M_PI);
        cairo_line_to(cr, w - 40, 4);
        cairo_arc(cr, w - 24, 24, 20, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(cr, w - 4, h);
        cairo_close_path(cr);
        fillOutline(cr, pal::red, 4, pal::outline);
        title(c, c.tr("菜单", "Menu"), w * 0.42, h * 0.45, 32);
        bool open = m.text(1) == "open";
        double ax = w * 0.78, ay = h * 0.45;
        // The two base corners and the tip swap sides around ay: "open" puts the base at +7 and
        // the tip at -8, an arrow pointing up, and "close" gives one pointing down.
        cairo_move_to(cr, ax - 12, ay + (open ? 7 : -7));
        cairo_line_to(cr, ax, ay + (open ? -8 : 8));
        cairo_line_to(cr, ax + 12, ay + (open ? 7 : -7));
        cairo_close_path(cr);
        fillOutline(cr, pal::yellow, 2.5, pal::outline);
    });

    // menu-development panel rows
    r.add(R"(area/main_area_bg\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        // Two nested strokes and no fill, so the middle stays transparent. The dark line, 5 wide
        // around x = 4, covers 1.5 to 6.5, and the light one, 2 wide around x = 8, covers 7 to 9,
        // so they do not overlap.
        roundRect(cr, 4, 3, c.width() - 8, c.height() - 6, 12);
        c.set(pal::outline);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        roundRect(cr, 8, 7, c.width() - 16, c.height() - 14, 9);
        c.set(pal::woodLight);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    // A dark name board along the top carries the white name and price with their grey
    // hairline (luminance below 0.04); the light wood below, where the bowls stand, carries the
    // dark count and counter word with their black outline.
    r.add(R"(area/main_area_bg_(\d)\.png)", [](const Canvas& c, const Match& m) {
        cairo_t* cr = c.cr();
        // Only digit 0 gets the red-brown board on paper; every other digit shares the plain wood
        // colours.
        const bool first = m.number(1) == 0;
        const Rgb board = first ? Rgb(84, 36, 30) : Rgb(58, 40, 30);
        const Rgb wood = first ? pal::paper : Rgb(226, 180, 130);
        const double w = c.width(), h = c.height(), boardBottom = 42;
        roundRect(cr, 4, 3, w - 8, h - 6, 12);
        c.set(wood);
        // The path is kept after the fill so that the same rounded shape can serve as the clip.
        // The stripes, the shaded foot and the board below are plain rectangles, and it is this
        // clip that rounds their outer corners.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        for (int i = 0; i < 16; ++i) {
            cairo_rectangle(cr, 4 + i * 40, boardBottom, 20, h - boardBottom);
            c.set(pal::white, 0.12);
            cairo_fill(cr);
        }
        // Painted after the stripes so that the lower 30 form an even, darker edge. The row has to
        // be higher than 42 + 30 = 72 for any striped wood to remain above it.
        cairo_rectangle(cr, 0, h - 30, w, 30);
        c.set(wood.darker(0.1));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 0, w, boardBottom);
        c.set(board);
        cairo_fill(cr);
        cairo_move_to(cr, 0, boardBottom);
        cairo_line_to(cr, w, boardBottom);
        c.set(pal::outline);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Undoes the clip; cairo_clip can only shrink the drawn area, so restoring the saved state
        // is the way back to the full canvas.
        cairo_restore(cr);
    });
    r.add(R"(area/main_area_menu_l_(\d\d)(_s)?\.png)", [](const Canvas& c, const Match& m) {
        double w = c.width(), h = c.height();
        // The "_s" group is optional, so the test is whether it took part in the match, not what
        // it contains.
        bool secret = m.groups[2].matched;
        ellipse(c.cr(), w / 2, h * 0.55, w * 0.46, h * 0.42);
        c.set(secret ? pal::ink : pal::white, secret ? 0.25 : 0.8);
        cairo_fill(c.cr());
        drawDish(c, m.number(1), w / 2, h * 0.55, w * 0.8);
        if (secret) {
            // The recolouring comes after the dish and before the question mark: it turns what has
            // been drawn into a silhouette, and the mark must keep its own yellow.
            c.recolour(pal::silhouette);
            title(c, c.tr("？", "?"), w / 2, h * 0.5, h * 0.5, pal::yellow, pal::ink);
        } else {
            sparkle(c, w * 0.12, h * 0.2, 12, pal::yellow);
            sparkle(c, w * 0.9, h * 0.3, 9, pal::yellow);
        }
    });
    // The row's count and its counter word stand left of x = 74 of this picture (and the
    // name above y = 30), so the dish keeps to the picture's right part, under the plus button.
    r.add(R"(area/main_area_menu_m_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        double w = c.width(), h = c.height();
        // These limits stay a little beyond the 74 and 30 taken up by the words. For a width of
        // 176 the plate runs from 76 to 172, the dish is centred between them at 124 and is 176 -
        // 76 - 10 = 90 wide, 3 short of the plate on each side.
        const double left = 76, top = 34;
        roundRect(c.cr(), left, top, w - left - 4, h - top - 6, 14);
        c.set(pal::white, 0.55);
        cairo_fill(c.cr());
        drawDish(c, m.number(1), (left + w - 4) / 2, (top + h - 6) / 2 + 4, w - left - 10);
    });
    r.add(R"(area/main_area_menu_s_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        drawDish(c, m.number(1), c.width() / 2, c.height() * 0.55, c.width() * 0.9);
    });
    r.add(R"(area/main_area_menu_plus\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width();
        badge(c, w / 2, w / 2, w / 2 - 2, pal::orange);
        c.set(pal::white);
        cairo_set_line_width(cr, w * 0.14);
        // The two bars of the plus cross at w / 2 and span 0.3 to 0.7 of the width. As with the
        // close button, only the width is used, for a square picture.
        cairo_move_to(cr, w * 0.3, w / 2);
        cairo_line_to(cr, w * 0.7, w / 2);
        cairo_move_to(cr, w / 2, w * 0.3);
        cairo_line_to(cr, w / 2, w * 0.7);
        cairo_stroke(cr);
    });
    r.add(R"(area/main_area_secret_0\.png)", [](const Canvas& c, const Match&) { slat(c); });
    r.add(R"(area/main_area_secret_1\.png)", [](const Canvas& c, const Match&) {
        double w = c.width(), h = c.height();
        panel(c, 4, 4, w - 8, h - 8, 14, pal::yellow);
        title(c, c.tr("点击开发新菜品！", "Tap for a new dish!"), w / 2, h / 2 - 3, 28, pal::white, pal::redDark);
    });
    r.add(R"(area/main_area_secret_2\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        roundRect(cr, 4, 3, c.width() - 8, c.height() - 6, 12);
        fillOutline(cr, Rgb(110, 114, 124), 4, pal::outline);
        cairo_rectangle(cr, 8, 6, c.width() - 16, 14);
        c.set(Rgb(70, 72, 80));
        cairo_fill(cr);
    });

    // common window parts
    // White captions are labels over this face: a deeper orange and grey than the palette's
    // own keep them at 4.5:1 and more.
    r.add(R"(common/main_button_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        // Digit 0 is the orange button and digit 1 the grey one. They are drawn without a caption,
        // so one picture can serve under different words.
        button(c, 0, 0, c.width(), c.height(), m.number(1) == 0 ? Rgb(180, 70, 10) : Rgb(104, 97, 92), "", 0);
    });
    r.add(R"(common/window_x\.png)", [](const Canvas& c, const Match&) { closeButton(c); });
    r.add(R"(common/window_bar\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        roundRect(cr, 10, h / 2 - 2, w - 20, 4, 2);
        c.set(pal::gold);
        cairo_fill(cr);
        starPath(cr, w / 2, h / 2, h / 2, h / 5, 4);
        c.set(pal::yellow);
        cairo_fill(cr);
        // The two end dots have no colour of their own: they are filled with the yellow still set
        // for the star, so a colour change in between would alter them too.
        ellipse(cr, 8, h / 2, 4, 4);
        ellipse(cr, w - 8, h / 2, 4, 4);
        cairo_fill(cr);
    });
    r.add(R"(common/main_talk_skip\.png)", [](const Canvas& c, const Match&) {
        button(c, 0, 0, c.width(), c.height(), pal::grey.darker(0.2), c.tr("跳过 ▶▶", "Skip ▶▶"), 24);
    });
    r.add(R"(common/daily_prop_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        // Digit 0 is the ready state and digit 1 the waiting one, the same as for salary_sp below.
        bool ready = m.number(1) == 0;
        double w = c.width(), h = c.height();
        panel(c, 2, 2, w - 4, h - 4, 16, ready ? pal::green : pal::grey);
        cairo_t* cr = c.cr();
        roundRect(cr, 14, 14, 40, 30, 5);
        fillOutline(cr, pal::ink, 2.5, pal::white);
        // The play triangle is centred on the little screen: the screen spans y 14 to 44 and the
        // triangle y 21 to 37, both around 29.
        cairo_move_to(cr, 28, 21);
        cairo_line_to(cr, 42, 29);
        cairo_line_to(cr, 28, 37);
        cairo_close_path(cr);
        c.set(pal::white);
        cairo_fill(cr);
        title(c, ready ? c.tr("每日", "Daily") : c.tr("明天", "Later"), w * 0.7, 30, 22);
        // The ready line is longer than the waiting one, so it gets size 15 in place of 20 to fit
        // the same plate.
        title(c, ready ? c.tr("看视频得优惠券", "Free coupon") : c.tr("再来哦", "Tomorrow!"), w / 2, h * 0.72, ready ? 15 : 20, ready ? pal::yellow : pal::white);
    });
    r.add(R"(common/salary_sp_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        bool ready = m.number(1) == 0;
        double w = c.width(), h = c.height();
        panel(c, 2, 2, w - 4, h - 4, 16, ready ? pal::pink : pal::grey);
        cairo_t* cr = c.cr();
        if (ready) {
            roundRect(cr, 12, 14, 44, 32, 5);
            fillOutline(cr, pal::ink, 2.5, pal::white);
            cairo_move_to(cr, 28, 21);
            cairo_line_to(cr, 42, 30);
            cairo_line_to(cr, 28, 39);
            cairo_close_path(cr);
            c.set(pal::white);
            cairo_fill(cr);
            title(c, c.tr("看视频", "Watch"), w * 0.66, 30, 22);
            title(c, c.tr("存款+150日元", "Bank +150 yen"), w / 2, h * 0.72, 17, pal::yellow);
        } else {
            // The girl screen writes the countdown into the dark slot (white on it); the
            // clock stands left of it and the words below, so nothing lies under the figures.
            roundRect(cr, kWaitingSlot.x, kWaitingSlot.y, kWaitingSlot.w, kWaitingSlot.h, 9);
            fillOutline(cr, pal::ink, 2, pal::white);
            // The clock has to fit left of the slot at x = 32: it ends at 17 + 11 = 28, or 29.25
            // with its outline, while the slot's own outline begins at 31.
            ellipse(cr, 17, 26, 11, 11);
            fillOutline(cr, pal::white, 2.5, pal::outline);
            cairo_move_to(cr, 17, 26);
            cairo_line_to(cr, 17, 19);
            cairo_move_to(cr, 17, 26);
            cairo_line_to(cr, 22, 29);
            c.set(pal::ink);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // On the 96 high picture the words are centred at y = 72, well below the slot, which
            // ends at 6 + 42 = 48.
            title(c, c.tr("准备中 请稍候", "Almost ready..."), w / 2, h * 0.75, 17);
        }
    });

    // shop-floor header parts
    r.add(R"(main/main_iconbadge\.png)", [](const Canvas& c, const Match&) {
        badge(c, c.width() / 2, c.height() / 2, c.width() / 2, pal::red);
    });
    // The board's ring sits where the progress display is laid over it (its top-left corner
    // 77 right of and 3 below the board's); the title and the count stand left of it.
    r.add(R"(main/main_norma_bar_0\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        panel(c, 2, 2, c.width() - 4, c.height() - 4, 16, pal::cream);
        // Each sum is the offset of the overlay's corner plus half its size of 70, which puts the
        // ring at (112, 38). main_norma_bar_1 centres its own ring on w / 2, so the two line up
        // only while that picture is 70 wide.
        const double rx = 77 + 35, ry = 3 + 35;
        ellipse(cr, rx, ry, 29, 29);
        c.set(pal::greyLight);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        // The grey ring, 10 wide around a radius of 29, covers 24 to 34. This disc ends at 20 with
        // its outline, which leaves a cream gap of 4.
        ellipse(cr, rx, ry, 19, 19);
        fillOutline(cr, pal::white, 2, pal::outline);
        starPath(cr, rx, ry, 12, 5.5, 5);
        c.set(pal::gold);
        cairo_fill(cr);
    });
    r.add(R"(main/main_norma_bar_1\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width();
        // The radius of 29 and the line width of 10 repeat those of the grey ring in
        // main_norma_bar_0, so that the orange covers it exactly. Change them in both places.
        ellipse(cr, w / 2, w / 2, 29, 29);
        c.set(pal::orange);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    });
    r.add(R"(main/main_norma_title\.png)", [](const Canvas& c, const Match&) {
        ribbon(c, 1, 2, c.width() - 2, c.height() - 4, pal::red);
        title(c, c.tr("目标", "GOAL"), c.width() / 2, c.height() / 2, c.height() * 0.6);
    });
    r.add(R"(main/main_norma_reward\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        panel(c, 2, 2, w - 4, h - 4, 14, pal::yellow);
        roundRect(cr, 12, 10, 40, 28, 4);
        fillOutline(cr, pal::white, 2.5, pal::outline);
        // Two lines from the top corners to a point at y = 27 make the flap, turning the white box
        // into an envelope.
        cairo_move_to(cr, 12, 10);
        cairo_line_to(cr, 32, 27);
        cairo_line_to(cr, 52, 10);
        c.set(pal::outline);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        coin(c, 72, 25, 15);
        title(c, c.tr("领工资", "Get paid"), w / 2, h - 20, 22, pal::white, pal::redDark);
    });
    r.add(R"(main/main_norma_in_bg\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        // The strip is a parallelogram that rises by 20 from left to right: its left side runs
        // from y = 20 to h and its right side from 0 to h - 20.
        cairo_move_to(cr, 0, 20);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h - 20);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        fillOutline(cr, pal::orange, 5, pal::outline);
        for (int i = 0; i < 10; ++i) sparkle(c, 30 + i * 66, i % 2 ? 40 : h - 40, 12, pal::yellow);
        // The words meet the strip in its middle (main_norma_in_txt, 520 wide, title and
        // subtitle within x 140-500): the coins pile up at the two ends, clear of them.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 3; ++i) {
                // The middle coin of each pile is shifted 34 towards the centre, giving x = 52,
                // 86, 52 on the left and the mirror image on the right. With a radius of 20 the
                // left pile ends at 106, short of the words at 140.
                const double x = side ? w - 52 - (i % 2) * 34 : 52 + (i % 2) * 34;
                coin(c, x, h / 2 - 40 + i * 40, 20);
            }
    });
    r.add(R"(main/main_norma_in_txt\.png)", [](const Canvas& c, const Match&) {
        // The sizes and centres are fractions of the height chosen to keep the lines apart: the
        // title takes roughly 0.17 to 0.67 and the subtitle 0.72 to 0.92.
        title(c, c.tr("目标达成！", "Goal reached!"), c.width() / 2, c.height() * 0.42, c.height() * 0.5, pal::yellow, pal::redDark);
        title(c, c.tr("工资到手啦", "It's payday!"), c.width() / 2, c.height() * 0.82, c.height() * 0.2, pal::white, pal::redDark);
    });

    // settings window
    r.add(R"(setting/setting_bar_bg\.png)", [](const Canvas& c, const Match&) {
        panel(c, 2, 2, c.width() - 4, c.height() - 4, 20, pal::cream, pal::outline, 3);
    });
    r.add(R"(setting/setting_bar_(push|bgm|se|voice)\.png)", [](const Canvas& c, const Match& m) {
        std::string k = m.text(1);
        // The pattern lets through just four words, so the last branch stands for "voice", in step
        // with the final branch of settingIcon.
        const std::string label = k == "push"  ? c.tr("通知", "Alerts")
                                  : k == "bgm" ? c.tr("音乐", "Music")
                                  : k == "se"  ? c.tr("音效", "Sounds")
                                               : c.tr("语音", "Voices");
        // The icon's radius grows with the height while the label starts at a fixed x of 64. The
        // icon reaches 34 + 0.3h, so the height has to stay under 100 for the two not to touch.
        settingIcon(c, k, 34, c.height() / 2, c.height() * 0.3);
        TextStyle t;
        t.size = 26;
        t.colour = pal::ink;
        t.align = Align::Left;
        c.text(label, 64, c.height() / 2, t);
    });
    r.add(R"(setting/setting_bar_(on|off)\.png)", [](const Canvas& c, const Match& m) {
        bool on = m.text(1) == "on";
        double w = c.width(), h = c.height();
        // The switch is 120 wide and ends 14 from the right edge. The rest of the picture is left
        // transparent.
        double sw = 120, sx = w - sw - 14, sy = 10, sh = h - 20;
        roundRect(c.cr(), sx, sy, sw, sh, sh / 2);
        fillOutline(c.cr(), on ? pal::green : pal::grey, 3, pal::outline);
        // The knob's centre lies half the switch's height from the right end for on and from the
        // left end for off. For a picture 70 high the switch is 50 high, so the knob sits 25 from
        // the end with a radius of 22.
        double kx = on ? sx + sw - sh / 2 : sx + sh / 2;
        ellipse(c.cr(), kx, sy + sh / 2, sh / 2 - 3, sh / 2 - 3);
        fillOutline(c.cr(), pal::white, 2.5, pal::outline);
        TextStyle t;
        t.size = 18;
        // The word goes on the side the knob has left free: 40 from the left end for ON, 40 from
        // the right end for OFF.
        c.text(on ? "ON" : "OFF", on ? sx + 40 : sx + sw - 40, sy + sh / 2, t);
    });

    // motivation mini-game
    // The frame is the mini-game's board: a dark plate under the counter, the button and the
    // stream of thoughts, with the bar's track in its middle where the fill is laid over it.
    r.add(R"(yaruki/main_yaruki_bar_0\.png)", [](const Canvas& c, const Match&) {
        double w = c.width(), h = c.height();
        roundRect(c.cr(), 4, 4, w - 8, h - 8, 32);
        fillOutline(c.cr(), pal::ink, 4, pal::white, 0.92);
        // The track is placed by its size around the centre of the board, starting at w / 2 - 250
        // and h / 2 - 28. A fill picture of 500 x 56 therefore covers it when its centre is laid
        // on the board's centre.
        barTrack(c, w / 2 - kYarukiBarWidth / 2, h / 2 - kYarukiBarHeight / 2, kYarukiBarWidth, kYarukiBarHeight,
                 pal::white);
    });
    r.add(R"(yaruki/main_yaruki_bar_1\.png)", [](const Canvas& c, const Match&) {
        // An inset of 7 leaves 7 - 3.75 = 3.25 of the dark track showing between the rim and the
        // colour. On a 56 high picture the fill is 42 high.
        barFill(c, pal::yellow, pal::red, 7);
    });
    r.add(R"(yaruki/main_yaruki_img_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        bool fired = m.number(1) == 1;
        Person hero = storyCast("hero");
        double w = c.width(), h = c.height();
        // The flames are painted before the person so that they rise behind the figure. There are
        // seven, from 0.15 to 0.87 of the width, yellow and orange in turn.
        if (fired) {
            for (int i = 0; i < 7; ++i) {
                double x = w * 0.15 + i * w * 0.12;
                // Each flame is 32 wide at the bottom edge, bulges on the way up and meets in a
                // tip at 0.3 of the height.
                cairo_move_to(c.cr(), x - 16, h);
                cairo_curve_to(c.cr(), x - 30, h * 0.6, x, h * 0.55, x, h * 0.3);
                cairo_curve_to(c.cr(), x + 8, h * 0.55, x + 30, h * 0.6, x + 16, h);
                cairo_close_path(c.cr());
                c.set(i % 2 ? pal::orange : pal::yellow, 0.8);
                cairo_fill(c.cr());
            }
        }
        drawPerson(c, hero, fired ? Face::Happy : Face::Troubled, w * 0.15, h * 0.05, w * 0.7, h * 0.95);
        if (!fired) {
            // Three short upright lines beside the head, gathered in one path and drawn with one
            // stroke, show the low mood.
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(c.cr(), w * 0.72 + i * 10, h * 0.12);
                cairo_line_to(c.cr(), w * 0.72 + i * 10, h * 0.3);
            }
            c.set(pal::navy, 0.7);
            cairo_set_line_width(c.cr(), 4);
            cairo_stroke(c.cr());
            TextStyle t;
            t.size = 28;
            t.colour = Rgb(190, 210, 250);
            t.outline = 2;
            t.outlineColour = pal::navy;
            c.text(c.tr("没劲……", "Meh..."), w * 0.2, h * 0.12, t);
        } else {
            title(c, c.tr("干劲满满！", "Fired up!"), w / 2, h * 0.1, 34, pal::yellow, pal::redDark);
        }
    });
    r.add(R"(yaruki/main_yaruki_img_2\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), cx = w / 2;
        for (int i = 0; i < 16; ++i) {
            double a0 = i * M_PI / 8;
            cairo_move_to(cr, cx, cx);
            // Sixteen rays start every pi / 8, or 22.5 degrees, and each is half that wide, so
            // rays and transparent gaps are equal and together fill the full circle. Starting at
            // the centre and closing the path makes each one a pie slice.
            cairo_arc(cr, cx, cx, w / 2, a0, a0 + M_PI / 16);
            cairo_close_path(cr);
            c.set(i % 2 ? pal::yellow : pal::orange, 0.75);
            cairo_fill(cr);
        }
        // The hub is drawn last to cover the point where the rays meet.
        ellipse(cr, cx, cx, w * 0.18, w * 0.18);
        fillOutline(cr, pal::yellow, 4, pal::orange);
    });
    r.add(R"(yaruki/main_yaruki_end_bg_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        // In this pair 1 is the win and 0 the loss; the message pictures below carry on the
        // numbering with 3 for the win and 2 for the loss.
        bool win = m.number(1) == 1;
        double w = c.width(), h = c.height();
        ribbon(c, 4, h * 0.2, w - 8, h * 0.6, win ? pal::red : pal::navy);
        title(c, win ? c.tr("成功！", "Nailed it!") : c.tr("失败……", "Oh no..."), w / 2, h / 2, h * 0.42, win ? pal::yellow : pal::greyLight,
              win ? pal::redDark : pal::ink);
    });
    r.add(R"(yaruki/main_yaruki_end_bg_(2|3)\.png)", [](const Canvas& c, const Match& m) {
        bool win = m.number(1) == 3;
        double w = c.width(), h = c.height();
        // The radius h / 2 - 2 is half of the inset height h - 4, which gives fully round ends.
        roundRect(c.cr(), 2, 2, w - 4, h - 4, h / 2 - 2);
        c.set(win ? pal::orange : pal::ink, 0.85);
        cairo_fill(c.cr());
        title(c, win ? c.tr("干劲恢复了！FEVER时间开始，客人蜂拥而至！", "Fired up again! FEVER time: customers galore!")
                  : c.tr("干劲没能恢复……下次再加油吧。", "Still no spark... better luck next time!"), w / 2, h / 2, h * 0.5,
              pal::white, win ? pal::redDark : pal::ink);
    });
    // Wide Latin digits that fill their cells, so a two-digit count reads as one number rather
    // than two digits a gap apart.
    r.add(R"(yaruki/main_yaruki_number\.png)", [](const Canvas& c, const Match&) {
        // Digit i is centred in the i-th of ten equal cells, so a figure can be cut out at i *
        // width / 10. The order 0 to 9 and the equal cell width must stay as they are.
        double gw = c.width() / 10.0;
        TextStyle t;
        t.family = "DejaVu Sans";
        // A font's size is larger than the height of its digits, so 1.18 times the picture's
        // height makes them fill most of the cell.
        t.size = c.height() * 1.18;
        t.colour = pal::yellow;
        t.outline = 4;
        t.outlineColour = pal::redDark;
        for (int i = 0; i < 10; ++i) {
            // Each digit is clipped to its cell, so that a wide figure or its outline cannot spill
            // into the neighbouring one. The save and restore pair is needed for every digit:
            // clips only intersect, and without the restore the second cell's clip would leave
            // nothing to draw on.
            cairo_save(c.cr());
            cairo_rectangle(c.cr(), gw * i, 0, gw, c.height());
            cairo_clip(c.cr());
            c.text(std::to_string(i), gw * i + gw / 2, c.height() / 2 + 2, t);
            cairo_restore(c.cr());
        }
    });
    r.add(R"(main_yaruki_button_(on|off)\.png)", [](const Canvas& c, const Match& m) {
        // "on" is the pressed picture and "off" the raised one with the pointing finger.
        yarukiButton(c, m.text(1) == "on");
    });
    r.add(R"(main_yaruki_start\.png)", [](const Canvas& c, const Match&) {
        double w = c.width(), h = c.height();
        panel(c, 4, 4, w - 8, h - 8, 24, pal::red);
        // The figures 15 and 40 are part of the picture's words in both languages, so a change to
        // the rules of the mini-game means drawing this again.
        title(c, c.tr("15秒内连打40次！", "40 taps in 15 seconds!"), w / 2, h * 0.33, h * 0.22, pal::white, pal::redDark);
        title(c, c.tr("开始！", "Go!"), w / 2, h * 0.68, h * 0.36, pal::yellow, pal::redDark);
    });

    // particle pictures
    r.add(R"(particle/fever_piece\.png)", [](const Canvas& c, const Match&) {
        double w = c.width();
        // The outer radius stops 1 short of the edge so that the tips are not cut off. The star is
        // plain white with no outline, like the heart below.
        starPath(c.cr(), w / 2, w / 2, w / 2 - 1, w * 0.22, 5);
        c.set(pal::white);
        cairo_fill(c.cr());
    });
    r.add(R"(particle/girl_heart\.png)", [](const Canvas& c, const Match&) {
        double w = c.width();
        // The heart is nearly as wide as the picture and is centred slightly below the middle, at
        // 0.52 of the width.
        heartPath(c.cr(), w / 2, w * 0.52, w * 0.95);
        c.set(pal::white);
        cairo_fill(c.cr());
    });
}

}  // namespace assetgen
