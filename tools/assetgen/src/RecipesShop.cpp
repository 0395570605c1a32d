// The shop floor's backdrop, the loading scene and the sheet frames they use.
#include <cmath>

#include "Dishes.h"
#include "Palette.h"
#include "Recipes.h"
#include "Scenes.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// One half of the shop door, placed by WallLayout in the wall's own coordinates. Each half is 4
// wider than half the doorway: the left one runs from 2 before it to 2 past the middle, the right
// one from 2 before the middle to 2 past the end. So they overlap by 4 when closed and show no
// slit.
void door(const Canvas& c, bool left) {
    cairo_t* cr = c.cr();
    using L = WallLayout;
    double w = L::doorW / 2 + 4;
    double x = left ? L::doorX - 2 : L::doorX + L::doorW / 2 - 2;
    double y = L::doorTop, h = L::doorBottom - L::doorTop;
    cairo_rectangle(cr, x, y, w, h);
    c.set(Rgb(200, 230, 245), 0.45);
    cairo_fill(cr);
    // The line is 10 wide and centred 3 inside the pane, so the frame covers from 2 outside the
    // edge to 8 inside it.
    cairo_rectangle(cr, x + 3, y + 3, w - 6, h - 6);
    c.set(pal::woodDark);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The crossbar sits a little below the middle and takes over the frame's colour, which is
    // still set.
    cairo_move_to(cr, x, y + h * 0.55);
    cairo_line_to(cr, x + w, y + h * 0.55);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // A short slanted streak near the top left corner stands for light on the glass.
    cairo_move_to(cr, x + w * 0.2, y + 20);
    cairo_line_to(cr, x + w * 0.45, y + 60);
    c.set(pal::white, 0.7);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // handle and a small paper notice
    roundRect(cr, left ? x + w - 20 : x + 10, y + h * 0.6, 10, 36, 4);
    fillOutline(cr, pal::gold, 2, pal::outline);
    // The handles sit 10 in from the edge where the halves meet, on the right of the left one and
    // on the left of the right one. The notice goes on the left half alone; its text is centred in
    // the 52 x 64 paper, hence the offsets 14 + 26 = 40 and 32.
    if (left) {
        roundRect(cr, x + 14, y + h * 0.62, 52, 64, 4);
        fillOutline(cr, pal::cream, 2.5, pal::outline);
        TextStyle t;
        t.size = 14;
        t.colour = pal::red;
        t.maxWidth = c.lang() == Lang::En ? 48 : 30;  // a character a line; the English word whole
        c.text(c.tr("营业中", "OPEN"), x + 40, y + h * 0.62 + 32, t);
    }
}

// A low shelf at the right end of the counter that the goal board stands on. It keeps to the
// picture's bottom (drawn at 0.9 height it reaches no higher than the front row's chins).
void counterStand(const Canvas& c, int id) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Id 0 gets the light wood; the other ids share one dark brown.
    Rgb wood = id == 0 ? pal::wood : Rgb(110, 60, 35);
    roundRect(cr, 52, h - 30, w - 60, 26, 6);
    fillOutline(cr, wood, 4, pal::outline);
    // A darker strip along the lower part gives the board some depth. It is 8 shorter than the
    // board at both ends and stops 2 above its lower edge.
    cairo_rectangle(cr, 60, h - 12, w - 76, 6);
    c.set(wood.darker(0.25));
    cairo_fill(cr);
}

}  // namespace

void addShopRecipes(Recipes& r) {
    r.add(R"(main_bg/main_bg_([denij]+)\.png)", [](const Canvas& c, const Match& m) {
        std::string k = m.text(1);
        // The letters d, e and n on their own choose day, evening and night. Whatever else the
        // pattern lets through, i, j or several letters together, gets the rainbow sky.
        Sky s = k == "d" ? Sky::Day : k == "e" ? Sky::Evening : k == "n" ? Sky::Night : Sky::Rainbow;
        drawSky(c, s, 0, 0, c.width(), c.height());
    });
    r.add(R"(main_bg/main_bg_(\d)\.png)", [](const Canvas& c, const Match& m) {
        drawStreet(c, m.number(1), c.width(), 330, c.height());
    });
    r.add(R"(main_bg/main_interior_0_([lr])\.png)", [](const Canvas& c, const Match& m) { door(c, m.text(1) == "l"); });
    r.add(R"(main_bg/main_interior_(\d)\.png)", [](const Canvas& c, const Match& m) { drawInterior(c, m.number(1), true); });
    r.add(R"(main_bg/main_counter_(\d)\.png)", [](const Canvas& c, const Match& m) {
        drawCounter(c, m.number(1), c.width(), c.height());
    });
    // The digit goes to counterStand as its id, so the stand changes its wood with the same
    // numbering as the counters above.
    r.add(R"(main_bg/main_counter_(\d)_m\.png)", [](const Canvas& c, const Match& m) { counterStand(c, m.number(1)); });
    r.add(R"(main_bg/main_time_bg\.png)", [](const Canvas& c, const Match&) {
        panel(c, 2, 2, c.width() - 4, c.height() - 4, 14, pal::red);
    });
    r.add(R"(main_bg/main_time_0\.png)", [](const Canvas& c, const Match&) {
        title(c, c.tr("客满啦！", "Full house!"), c.width() / 2, c.height() / 2 - 3, 30, pal::yellow, pal::redDark);
    });

    r.add(R"(splash\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 0, c.width(), c.height());
        c.set(pal::cream);
        cairo_fill(cr);
        // This picture uses fixed coordinates, not shares of the canvas, and is laid out round x =
        // 320. The rays start at the middle of the white disc drawn after them; their radius of
        // 900 goes past the corners of a 640 x 1136 picture, the farthest of which is about 712
        // away.
        for (int i = 0; i < 12; ++i) {
            cairo_new_sub_path(cr);
            double a0 = i * M_PI / 6;
            cairo_move_to(cr, 320, 500);
            cairo_arc(cr, 320, 500, 900, a0, a0 + M_PI / 12);
            cairo_close_path(cr);
            c.set(pal::orange, 0.12);
            cairo_fill(cr);
        }
        ellipse(cr, 320, 500, 170, 170);
        fillOutline(cr, pal::white, 6, pal::outline);
        drawDish(c, 0, 320, 520, 260);
        title(c, c.tr("牛肉饭的日子", "Beef Bowl Days"), 320, 760, 66, pal::orange);
        TextStyle t;
        t.size = 26;
        t.colour = pal::woodDark;
        c.text(c.tr("牛肉饭工作室 出品", "A Beef Bowl Studio game"), 320, 1000, t);
    });
    r.add(R"(stripe\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 0, c.width(), c.height());
        c.set(Rgb(255, 236, 214), 0.25);
        cairo_fill(cr);
        // Slanted stripes 24 wide with gaps of 24, leaning 600 to the left from top to bottom. The
        // lean is why the count runs so far: the last stripe starts at 1872 at the top but ends at
        // 1296 at the bottom, which is the width the pattern can cover.
        for (int i = -30; i < 40; ++i) {
            cairo_move_to(cr, i * 48, 0);
            cairo_line_to(cr, i * 48 + 24, 0);
            cairo_line_to(cr, i * 48 + 24 - 600, c.height());
            cairo_line_to(cr, i * 48 - 600, c.height());
            cairo_close_path(cr);
            c.set(Rgb(255, 214, 180), 0.22);
            cairo_fill(cr);
        }
    });

    // loading scene
    r.add(R"(loading/main_loading_don\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        // a covered bowl with a lid
        ellipse(cr, w / 2, h * 0.58, w * 0.45, h * 0.12);
        c.set(pal::ink, 0.15);
        cairo_fill(cr);
        drawDish(c, 0, w / 2, h * 0.6, w * 0.9);
        // Without a new sub path the arc would be joined by a line to a point left over from
        // earlier drawing. From pi to 2 pi it runs over the top, and closing it draws the flat rim
        // of the lid.
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2, h * 0.5, w * 0.42, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillOutline(cr, pal::redDark, 4, pal::outline);
        // The knob starts 14 above the top of the lid and is 22 high, so it reaches 8 into the lid
        // and looks attached.
        roundRect(cr, w / 2 - 24, h * 0.5 - w * 0.42 - 14, 48, 22, 8);
        fillOutline(cr, pal::gold, 3, pal::outline);
        title(c, c.tr("牛", "BEEF"), w / 2, h * 0.5 - w * 0.2, w * 0.2, pal::white, pal::redDark);
    });
    // The dots keep well inside the picture so that, turning, they pass neither through the
    // title above the bowl nor through the notice below it.
    r.add(R"(loading/main_loading_ring\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), cx = w / 2, cy = c.height() / 2;
        const double rr = 150;
        for (int i = 0; i < 24; ++i) {
            double a = i * M_PI / 12;
            ellipse(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr, 8, 8);
            // The opacity climbs from 0.4 at the first dot to 0.975 at the last, which stands
            // right beside the first. That step shows as the head of a fading trail once the ring
            // turns.
            c.set(i % 3 == 0 ? pal::orange : pal::yellow, 0.4 + 0.6 * i / 24.0);
            cairo_fill(cr);
        }
        for (int i = 0; i < 6; ++i) {
            // The dots are 15 degrees apart, so the extra 7.5 puts the sparkles midway between two
            // of them.
            double a = i * M_PI / 3 + M_PI / 24;
            sparkle(c, cx + std::cos(a) * rr, cy + std::sin(a) * rr, 11, pal::white, 0.9);
        }
    });
    r.add(R"(loading/fiction_txt\.png)", [](const Canvas& c, const Match&) {
        // The radius is half the plate's height, which makes the ends full half circles.
        roundRect(c.cr(), 2, 2, c.width() - 4, c.height() - 4, c.height() / 2 - 2);
        c.set(pal::ink, 0.55);
        cairo_fill(c.cr());
        TextStyle t;
        t.size = 22;
        t.bold = false;
        c.text(c.tr("本故事纯属虚构，与实际人物、团体无关。", "A work of fiction. Any likeness is pure chance."), c.width() / 2, c.height() / 2, t);
    });
    // The growing dots are Latin full stops: the CJK "。" at this size reads as open circles.
    r.add(R"(main_loading_txt_(\d)\.png)", [](const Canvas& c, const Match& m) {
        TextStyle t;
        t.size = 38;
        t.outline = 4;
        t.align = Align::Left;
        // The words are left-aligned at a fixed 30 and their measured width says where the dots
        // begin. So the words stand still from picture to picture while the dots grow.
        auto [w, h] = c.text(c.tr("准备开店中", "Opening up"), 30, c.height() / 2, t);
        // The font is changed after the words are drawn and measured, so it applies to the dots
        // alone. The digit in the name is their number, and 0 gives an empty string.
        t.family = "DejaVu Sans";
        c.text(std::string(static_cast<size_t>(m.number(1)), '.'), 30 + w + 2, c.height() / 2, t);
    });
    r.add(R"(coin_(\d)\.png)", [](const Canvas& c, const Match& m) {
        // The digit indexes this table directly, so the coin pictures must be numbered 0 to 2.
        const double squeeze[] = {1.0, 0.62, 0.22};
        coin(c, c.width() / 2, c.height() / 2, c.width() * 0.44, squeeze[m.number(1)]);
    });
    r.add(R"(main_shutter_0\.png)", [](const Canvas& c, const Match&) {
        drawShutter(c, 0, 0, c.width(), c.height());
        // The housing is drawn over the top 40 of the finished shutter, so the slats seem to come
        // out from under it.
        cairo_rectangle(c.cr(), 0, 0, c.width(), 40);
        fillOutline(c.cr(), Rgb(90, 94, 100), 3, pal::outline);
    });
    r.add(R"(main_shutter_1\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        // The cord is a V whose point lies at 0.25 of the height, while the sign starts at 0.22.
        // Drawn first, it has its point hidden behind the sign, which then seems to hang from it.
        cairo_move_to(cr, w * 0.3, 4);
        cairo_line_to(cr, w * 0.5, h * 0.25);
        cairo_line_to(cr, w * 0.7, 4);
        c.set(pal::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        panel(c, 6, h * 0.22, w - 12, h * 0.74, 14, pal::paper);
        title(c, c.tr("准备中", "CLOSED"), w / 2, h * 0.52, h * 0.3, pal::red, pal::white);
        TextStyle t;
        t.size = h * 0.13;
        t.colour = pal::woodDark;
        c.text(c.tr("牛肉饭 · 马上开店", "Beef bowls · opening soon"), w / 2, h * 0.8, t);
    });
}

}  // namespace assetgen
