// The phone-wife screen, the girl book and the girl icons.
#include <cmath>

#include "Girls.h"
#include "Palette.h"
#include "Recipes.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// Dark backings for white text: talk balloons and plates, and the girl book's window.
const Rgb kPlate(115, 55, 80);
const Rgb kWindow(60, 40, 50);
const Rgb kRose(192, 56, 104);  // white text on it still reads at 4.5:1

// The girl screen's seams, in the room picture's coordinates (it is 460 high, the present
// bar right below it): the talk balloon's drawn edge ends at row 391 and the floor begins
// just above, so her body stops behind the balloon. The deposit panel, drawn under the room and the present bar, stands at
// rows 438 to 490, x 200 to 631 (wide enough for a 30-digit deposit); both pictures leave its
// shape open so it shows through.
constexpr double kRoomH = 460, kFloorTop = 388;
constexpr double kDepositLeft = 200, kDepositTop = 438, kDepositW = 431, kDepositH = 52;

// Drawn in the picture's upper 42 rows, so the figure standing at its top sits in the middle.
void depositPanelPath(cairo_t* cr, double x, double y) { roundRect(cr, x + 2, y + 2, kDepositW - 4, kDepositH - 12, 18); }

// Leaves the deposit panel's shape transparent in a picture whose top-left is at (x0, y0).
void openForDepositPanel(const Canvas& c, double x0, double y0) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    depositPanelPath(cr, kDepositLeft - x0, kDepositTop - y0);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The girl book's portrait card; its picture is taller, centred where the window puts it, and
// the card keeps right of the name that ends 10 points into the picture.
constexpr double kBookPortraitLeft = 20, kBookPortraitH = 380;

// The intimacy gauge's frame stands centred at x 522 with its tube from row 56 to 206 and its
// heart below; the fill runs from row 60 (100 %) to 184 (0 %). The caption ends at x 500 and
// the percentage and the name end at x 600, from rows 160 and 210.
constexpr double kGaugeX = 522, kGaugeFull = 60, kGaugeEmpty = 184;

// A dark plate, hanging from the header, that holds the whole gauge in a groove, with the
// white caption left of it and the percentage and the name right of it; marks at each quarter.
void intimacyPlate(const Canvas& c) {
    cairo_t* cr = c.cr();
    roundRect(cr, 434, 40, 198, 218, 16);
    fillOutline(cr, kPlate, 3, pal::pinkLight);
    roundRect(cr, kGaugeX - 24, 50, 48, 200, 24);
    c.set(kPlate.darker(0.35));
    cairo_fill(cr);
    for (int q = 1; q <= 4; ++q) {
        const double y = kGaugeEmpty - (kGaugeEmpty - kGaugeFull) * q / 4;
        cairo_move_to(cr, kGaugeX + 26, y);
        cairo_line_to(cr, kGaugeX + (q == 4 ? 40 : 34), y);
    }
    c.set(pal::pinkLight);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 15;
    t.colour = pal::pinkLight;
    t.align = Align::Left;
    c.text("MAX", kGaugeX + 44, kGaugeFull, t);
    heartPath(cr, 468, 104, 44);
    fillOutline(cr, pal::pink, 2.5, pal::pinkLight);
}

// A dark balloon whose tail points up at `tailAt` (a fraction of the width).
void upBalloon(const Canvas& c, double inset, double top, double radius, double line, double tailAt, double tailHalf) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, inset, top, w - 2 * inset, h - top - inset, radius);
    fillOutline(cr, kPlate, line, pal::pink);
    cairo_move_to(cr, w * tailAt - tailHalf, top + 2);
    cairo_line_to(cr, w * tailAt, 2);
    cairo_line_to(cr, w * tailAt + tailHalf, top + 2);
    fillOutline(cr, kPlate, 0, kPlate);
}

void present(const Canvas& c, int id, double cx, double cy, double s) {
    cairo_t* cr = c.cr();
    switch (id) {
        case 0:  // candy
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, cx + side * s * 0.25, cy);
                cairo_line_to(cr, cx + side * s * 0.5, cy - s * 0.18);
                cairo_line_to(cr, cx + side * s * 0.5, cy + s * 0.18);
                cairo_close_path(cr);
                fillOutline(cr, pal::pink, 3, pal::outline);
            }
            ellipse(cr, cx, cy, s * 0.28, s * 0.22);
            fillOutline(cr, pal::red.lighter(0.2), 3, pal::outline);
            break;
        case 1:  // flowers
            cairo_move_to(cr, cx - s * 0.25, cy);
            cairo_line_to(cr, cx, cy + s * 0.45);
            cairo_line_to(cr, cx + s * 0.25, cy);
            cairo_close_path(cr);
            fillOutline(cr, pal::green, 3, pal::outline);
            for (int i = 0; i < 5; ++i) {
                double a = M_PI * (1.1 + i * 0.2);
                starPath(cr, cx + std::cos(a) * s * 0.25, cy - s * 0.05 + std::sin(a) * s * 0.2, s * 0.15, s * 0.08, 5);
                fillOutline(cr, i % 2 ? pal::pink : pal::red, 2, pal::outline);
            }
            break;
        case 2:  // chocolate box
            heartPath(cr, cx, cy + s * 0.05, s * 0.9);
            fillOutline(cr, Rgb(120, 60, 40), 3, pal::outline);
            cairo_rectangle(cr, cx - s * 0.05, cy - s * 0.3, s * 0.1, s * 0.7);
            c.set(pal::red);
            cairo_fill(cr);
            break;
        case 3:  // cake
            roundRect(cr, cx - s * 0.35, cy - s * 0.1, s * 0.7, s * 0.4, s * 0.05);
            fillOutline(cr, pal::cream, 3, pal::outline);
            cairo_rectangle(cr, cx - s * 0.35, cy + s * 0.05, s * 0.7, s * 0.06);
            c.set(pal::pink);
            cairo_fill(cr);
            for (int i = 0; i < 3; ++i) {
                ellipse(cr, cx - s * 0.2 + i * s * 0.2, cy - s * 0.15, s * 0.07, s * 0.07);
                fillOutline(cr, pal::red, 2, pal::outline);
            }
            break;
        case 4:  // teddy bear
            for (int side = -1; side <= 1; side += 2) {
                ellipse(cr, cx + side * s * 0.22, cy - s * 0.3, s * 0.1, s * 0.1);
                fillOutline(cr, Rgb(200, 140, 80), 3, pal::outline);
            }
            ellipse(cr, cx, cy + s * 0.2, s * 0.25, s * 0.22);
            fillOutline(cr, Rgb(200, 140, 80), 3, pal::outline);
            ellipse(cr, cx, cy - s * 0.15, s * 0.25, s * 0.22);
            fillOutline(cr, Rgb(210, 150, 90), 3, pal::outline);
            ellipse(cr, cx, cy - s * 0.08, s * 0.09, s * 0.06);
            fillOutline(cr, pal::cream, 2, pal::outline);
            ellipse(cr, cx - s * 0.09, cy - s * 0.2, s * 0.025, s * 0.03);
            ellipse(cr, cx + s * 0.09, cy - s * 0.2, s * 0.025, s * 0.03);
            c.set(pal::ink);
            cairo_fill(cr);
            break;
        case 5:  // perfume
            roundRect(cr, cx - s * 0.25, cy - s * 0.1, s * 0.5, s * 0.45, s * 0.1);
            fillOutline(cr, Rgb(200, 170, 240), 3, pal::outline);
            roundRect(cr, cx - s * 0.08, cy - s * 0.3, s * 0.16, s * 0.2, s * 0.04);
            fillOutline(cr, pal::gold, 3, pal::outline);
            break;
        case 6:  // necklace
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - s * 0.2, s * 0.35, M_PI * 0.15, M_PI * 0.85);
            c.set(pal::gold);
            cairo_set_line_width(cr, s * 0.05);
            cairo_stroke(cr);
            starPath(cr, cx, cy + s * 0.2, s * 0.15, s * 0.07, 4);
            fillOutline(cr, Rgb(140, 220, 255), 2, pal::outline);
            break;
        case 7:  // handbag
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - s * 0.1, s * 0.2, M_PI, 2 * M_PI);
            c.set(pal::outline);
            cairo_set_line_width(cr, s * 0.05);
            cairo_stroke(cr);
            roundRect(cr, cx - s * 0.35, cy - s * 0.1, s * 0.7, s * 0.45, s * 0.08);
            fillOutline(cr, pal::red, 3, pal::outline);
            roundRect(cr, cx - s * 0.06, cy + s * 0.02, s * 0.12, s * 0.08, s * 0.02);
            fillOutline(cr, pal::gold, 2, pal::outline);
            break;
        case 8:  // dress
            cairo_move_to(cr, cx - s * 0.12, cy - s * 0.35);
            cairo_line_to(cr, cx + s * 0.12, cy - s * 0.35);
            cairo_line_to(cr, cx + s * 0.18, cy - s * 0.05);
            cairo_line_to(cr, cx + s * 0.38, cy + s * 0.38);
            cairo_line_to(cr, cx - s * 0.38, cy + s * 0.38);
            cairo_line_to(cr, cx - s * 0.18, cy - s * 0.05);
            cairo_close_path(cr);
            fillOutline(cr, Rgb(120, 190, 240), 3, pal::outline);
            break;
        case 9:  // ring
            ellipse(cr, cx, cy + s * 0.1, s * 0.26, s * 0.26);
            c.set(pal::gold);
            cairo_set_line_width(cr, s * 0.08);
            cairo_stroke(cr);
            starPath(cr, cx, cy - s * 0.2, s * 0.16, s * 0.08, 4);
            fillOutline(cr, Rgb(200, 240, 255), 2.5, pal::outline);
            break;
        case 10:  // sports car
            roundRect(cr, cx - s * 0.45, cy - s * 0.02, s * 0.9, s * 0.25, s * 0.1);
            fillOutline(cr, pal::red, 3, pal::outline);
            roundRect(cr, cx - s * 0.22, cy - s * 0.18, s * 0.4, s * 0.2, s * 0.08);
            fillOutline(cr, Rgb(200, 230, 250), 3, pal::outline);
            for (int side = -1; side <= 1; side += 2) {
                ellipse(cr, cx + side * s * 0.27, cy + s * 0.24, s * 0.1, s * 0.1);
                fillOutline(cr, pal::ink, 2.5, pal::outline);
            }
            break;
        default:  // castle
            for (int i = -1; i <= 1; ++i) {
                double tw = i == 0 ? s * 0.26 : s * 0.18, th = i == 0 ? s * 0.6 : s * 0.42;
                cairo_rectangle(cr, cx + i * s * 0.28 - tw / 2, cy + s * 0.35 - th, tw, th);
                fillOutline(cr, pal::cream, 3, pal::outline);
                cairo_move_to(cr, cx + i * s * 0.28 - tw / 2 - 4, cy + s * 0.35 - th);
                cairo_line_to(cr, cx + i * s * 0.28, cy + s * 0.35 - th - s * 0.2);
                cairo_line_to(cr, cx + i * s * 0.28 + tw / 2 + 4, cy + s * 0.35 - th);
                cairo_close_path(cr);
                fillOutline(cr, pal::pink, 3, pal::outline);
            }
            break;
    }
}

void portrait(const Canvas& c, int id, double x, double y, double w, double h, int face) {
    cairo_save(c.cr());
    roundRect(c.cr(), x, y, w, h, w * 0.15);
    cairo_clip(c.cr());
    cairo_rectangle(c.cr(), x, y, w, h);
    c.set(girlThemeColour(id).lighter(0.6));
    cairo_fill(c.cr());
    for (int i = 0; i < 5; ++i) {
        heartPath(c.cr(), x + w * (0.15 + i * 0.2), y + h * (0.15 + (i % 2) * 0.1), w * 0.12);
        c.set(pal::white, 0.5);
        cairo_fill(c.cr());
    }
    drawGirl(c, id, face, x + w * 0.05, y + h * 0.05, w * 0.9, h * 1.1);
    cairo_restore(c.cr());
    roundRect(c.cr(), x + 2, y + 2, w - 4, h - 4, w * 0.15);
    c.set(pal::white);
    cairo_set_line_width(c.cr(), 5);
    cairo_stroke_preserve(c.cr());
    c.set(pal::outline);
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
}

void heartPattern(const Canvas& c, const Rgb& base) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    linearFill(cr, 0, 0, base.lighter(0.3), 0, c.height(), base);
    for (int y = 0; y < c.height() + 80; y += 80)
        for (int x = (y / 80) % 2 * 40; x < c.width() + 80; x += 80) {
            heartPath(cr, x, y, 34);
            c.set(pal::white, 0.25);
            cairo_fill(cr);
        }
}

}  // namespace

void addGirlRecipes(Recipes& r) {
    r.add(R"(girl/sp_girl_(\d\d)_(\d)\.png)", [](const Canvas& c, const Match& m) {
        int id = m.number(1), face = m.number(2);
        // On the girl screen the header covers the picture's top 56 points and the talk balloon
        // everything from 265 down: her hair and face stay between the two.
        const double w = c.width() * 0.665, x = (c.width() - w) / 2, y = 24, h = c.height() - y;
        // Her picture (420 high, centred 210 below the screen's top) shares the room's top
        // row, so the floor line is the same row here: below it she is behind the floor.
        cairo_save(c.cr());
        cairo_rectangle(c.cr(), 0, 0, c.width(), kFloorTop);
        cairo_clip(c.cr());
        drawGirl(c, id, face, x, y, w, h);
        cairo_restore(c.cr());
        if (face != 0) {  // faces other than 0 only carry the face, drawn over the base picture
            double cx, cy, rx, ry;
            girlFaceEllipse(x, y, w, h, cx, cy, rx, ry);
            c.keepEllipse(cx, cy, rx, ry);
        }
    });
    r.add(R"(main/main_girl_icon_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        double w = c.width();
        cairo_save(c.cr());
        ellipse(c.cr(), w / 2, w / 2, w / 2 - 4, w / 2 - 4);
        cairo_clip(c.cr());
        cairo_rectangle(c.cr(), 0, 0, w, w);
        c.set(girlThemeColour(m.number(1)).lighter(0.55));
        cairo_fill(c.cr());
        drawGirl(c, m.number(1), 1, w * 0.05, w * 0.12, w * 0.9, w * 1.2);
        cairo_restore(c.cr());
        ellipse(c.cr(), w / 2, w / 2, w / 2 - 4, w / 2 - 4);
        c.set(pal::pink);
        cairo_set_line_width(c.cr(), 6);
        cairo_stroke(c.cr());
        heartPath(c.cr(), w * 0.84, w * 0.82, w * 0.3);
        fillOutline(c.cr(), pal::red, 2.5, pal::white);
    });
    r.add(R"(girl/sp_girl_bg\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        heartPattern(c, Rgb(250, 200, 215));
        // window with curtains and a shelf
        roundRect(cr, 40, 70, 160, 150, 8);
        fillOutline(cr, Rgb(190, 225, 250), 4, pal::woodDark);
        for (int s = 0; s < 2; ++s) {
            cairo_rectangle(cr, s == 0 ? 30 : 170, 60, 40, 175);
            fillOutline(cr, pal::pink, 3, pal::outline);
        }
        intimacyPlate(c);
        cairo_rectangle(cr, 0, kFloorTop, w, h - kFloorTop);
        c.set(Rgb(150, 90, 105));
        cairo_fill(cr);
        openForDepositPanel(c, 0, 0);
    });
    r.add(R"(girl/sp_girl_header\.png)", [](const Canvas& c, const Match&) {
        cairo_rectangle(c.cr(), 0, 0, c.width(), c.height() - 6);
        fillOutline(c.cr(), pal::pink, 4, pal::outline);
        title(c, c.tr("我的手机老婆", "My Phone Wife"), c.width() / 2, c.height() / 2 - 3, 30);
    });
    r.add(R"(girl/sp_girl_money\.png)", [](const Canvas& c, const Match&) {
        // Dark like the intimacy plate: the deposit figure on it is white.
        depositPanelPath(c.cr(), 0, 0);
        fillOutline(c.cr(), kPlate, 3, pal::pinkLight);
        title(c, c.tr("存款", "Bank"), 44, (kDepositH - 8) / 2, 22, pal::pinkLight, kPlate);
    });
    r.add(R"(girl/sp_girl_item_bg\.png)", [](const Canvas& c, const Match&) {
        cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
        fillOutline(c.cr(), Rgb(140, 95, 95), 3, pal::outline);
        // Centred on the part left of the deposit panel.
        title(c, c.tr("礼物一览", "Presents"), kDepositLeft / 2, c.height() / 2, 24);
        openForDepositPanel(c, 0, kRoomH);
    });
    r.add(R"(girl/sp_girl_bar_0\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        // Narrow enough to stay clear of the caption ending two points left of it.
        roundRect(cr, w / 2 - 16, 6, 32, h - 50, 16);
        fillOutline(cr, pal::ink.lighter(0.2), 3.5, pal::white);
        heartPath(cr, w / 2, h - 22, 34);
        fillOutline(cr, pal::red, 3, pal::white);
    });
    r.add(R"(girl/sp_girl_bar_1\.png)", [](const Canvas& c, const Match&) {
        roundRect(c.cr(), 2, 2, c.width() - 4, c.height() - 4, (c.width() - 4) / 2);
        linearFill(c.cr(), 0, 0, pal::pinkLight, 0, c.height(), pal::red);
    });
    r.add(R"(girl/sp_girl_collection\.png)", [](const Canvas& c, const Match&) {
        double w = c.width(), h = c.height();
        panel(c, 4, 4, w - 8, h - 8, 18, pal::purple);
        heartPath(c.cr(), w / 2, h * 0.4, 36);
        fillOutline(c.cr(), pal::pink, 3, pal::white);
        title(c, c.tr("图鉴", "Album"), w / 2, h * 0.75, 22);
    });
    r.add(R"(girl/sp_girl_complete\.png)", [](const Canvas& c, const Match&) {
        double w = c.width(), h = c.height();
        for (int i = 0; i < 12; ++i) heartPath(c.cr(), 30 + i * 55, 40 + (i % 3) * 70, 40), c.set(pal::pink, 0.6),
                                     cairo_fill(c.cr());
        ribbon(c, 20, h * 0.3, w - 40, h * 0.4, pal::red);
        title(c, c.tr("亲密度MAX！", "Love MAX!"), w / 2, h * 0.5, h * 0.2, pal::yellow, pal::redDark);
        title(c, c.tr("新的老婆要来了哦", "A new wife is on her way!"), w / 2, h * 0.85, h * 0.1, pal::white, pal::redDark);
    });
    r.add(R"(girl/sp_first_w\.png)", [](const Canvas& c, const Match&) {
        double w = c.width(), h = c.height();
        panel(c, 4, 4, w - 8, h - 8, 30, pal::cream, pal::pink.darker(0.3), 6);
        title(c, c.tr("欢迎来到手机老婆！", "Welcome to Phone Wife!"), w / 2, 70, 36, pal::pink, pal::outline);
        bodyText(c,
                 c.tr("达成店铺目标就能领到工资，\n工资会存进「存款」里。\n\n用存款给老婆送礼物，\n亲密度就会上升！\n\n亲密度到达100%，\n就会有新的老婆登场哦。",
                      "Hit the shop's goals and get paid.\nYour pay goes in the Bank.\n\nSpend it on presents for\nyour wife: she'll love you more!\n\nAt 100% love, a brand-new\nwife comes along."),
                 60, 330, 28, w - 120);
        drawGirl(c, 0, 1, w * 0.55, h * 0.62, w * 0.4, h * 0.3);
        title(c, c.tr("点击开始", "Tap to start"), w / 2, h - 50, 30, pal::white, pal::redDark);
    });
    r.add(R"(girl/sp_girl_talk\.png)", [](const Canvas& c, const Match&) {
        // Dark and opaque: her white text reads on it and nothing behind shows through.
        upBalloon(c, 4, 16, 30, 4, 0.5, 16);
    });
    r.add(R"(girl/sp_girl_item_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        double w = c.width(), h = c.height();
        panel(c, 2, 2, w - 4, h - 4, 18, pal::cream, pal::outline, 3);
        present(c, m.number(1), w / 2, h * 0.4, h * 0.62);
        // Dark under the white price and gain figures.
        roundRect(c.cr(), 8, h - 56, w - 16, 50, 10);
        c.set(kPlate);
        cairo_fill(c.cr());
        heartPath(c.cr(), 16, h - 30, 20);
        fillOutline(c.cr(), pal::red, 1.5, pal::white);
    });
    r.add(R"(girl/sp_girl_item_l_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        ellipse(c.cr(), c.width() / 2, c.height() / 2, c.width() * 0.45, c.height() * 0.45);
        c.set(pal::pinkLight, 0.8);
        cairo_fill(c.cr());
        present(c, m.number(1), c.width() / 2, c.height() / 2, c.height() * 0.9);
        sparkle(c, c.width() * 0.85, c.height() * 0.2, 12, pal::yellow);
    });
    r.add(R"(girl/sp_girl_item_button_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        // Deep enough for the white caption 赠送 laid over it.
        button(c, 0, 0, c.width(), c.height(), m.number(1) == 0 ? kRose : pal::grey.darker(0.3), "", 0);
    });
    r.add(R"(girl/window_waku\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        roundRect(cr, 4, 4, c.width() - 8, c.height() - 8, 40);
        fillOutline(cr, Rgb(60, 40, 50), 6, pal::pink, 0.92);
        roundRect(cr, 14, 14, c.width() - 28, c.height() - 28, 32);
        c.set(pal::pinkLight);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
            double x = k % 2 ? c.width() - 26 : 26, y = k / 2 ? c.height() - 26 : 26;
            heartPath(cr, x, y, 16);
            c.set(pal::pink);
            cairo_fill(cr);
        }
    });

    // girl book
    r.add(R"(girlbook/sp_girl_heartbg\.png)", [](const Canvas& c, const Match&) { heartPattern(c, Rgb(240, 160, 190)); });
    r.add(R"(girlbook/sp_girl_list_icon_bg\.png)", [](const Canvas& c, const Match&) {
        // Dark like the plates of the girl screen, for the white title and count at its top.
        panel(c, 4, 4, c.width() - 8, c.height() - 8, 30, kPlate, pal::pink, 5);
        roundRect(c.cr(), 30, 130, c.width() - 60, c.height() - 160, 16);
        c.set(pal::white, 0.5);
        cairo_fill(c.cr());
    });
    r.add(R"(girlbook/sp_girl_list_icon_(\d\d)(_s)?\.png)", [](const Canvas& c, const Match& m) {
        int id = m.number(1);
        portrait(c, id, 4, 4, c.width() - 8, c.height() - 8, 0);
        if (m.groups[2].matched) {
            c.recolour(pal::silhouette);
            title(c, c.tr("？", "?"), c.width() / 2, c.height() / 2, c.height() * 0.45, pal::white, pal::ink);
        } else {
            TextStyle t;
            t.size = 18;
            t.outline = 2;
            c.text("No." + std::to_string(id + 1), c.width() / 2, c.height() - 20, t);
        }
    });
    r.add(R"(girlbook/sp_girl_list_bg\.png)", [](const Canvas& c, const Match&) {
        // Dark like the present window, so the white name reads on it. In the frame's own
        // points: the close button covers its top right corner, the name ends at x 340 from row
        // 80, the two photos stand from row 295 in the left half, the portrait in the right half
        // from row 70, the balloon from row 450 down.
        cairo_t* cr = c.cr();
        panel(c, 4, 4, c.width() - 8, c.height() - 8, 30, kWindow, pal::pink, 6);
        // the name plate: 老婆档案 on its left, the name at its right end
        roundRect(cr, 30, 66, 320, 58, 29);
        fillOutline(cr, kPlate, 3, pal::pink);
        heartPath(cr, 62, 96, 30);
        fillOutline(cr, pal::pinkLight, 0, pal::pinkLight);
        TextStyle t;
        t.size = 20;
        t.colour = pal::pinkLight;
        t.align = Align::Left;
        c.text(c.tr("老婆档案", "Profile"), 84, 95, t);
        // the album's heading over the photos
        title(c, c.tr("回忆相册", "Memories"), 165, 236, 24, pal::pinkLight, kWindow);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 165 + side * 62, 236);
            cairo_line_to(cr, 165 + side * 116, 236);
        }
        c.set(pal::pink, 0.8);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int side = -1; side <= 1; side += 2) {
            heartPath(cr, 165 + side * 128, 236, 16);
            cairo_fill(cr);
        }
    });
    r.add(R"(girlbook/sp_girl_list_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        // Centred on the window's right half: the card fills it from below the close button
        // down to the balloon's tail, and the picture's lower part stays transparent.
        portrait(c, m.number(1), kBookPortraitLeft, 4, c.width() - kBookPortraitLeft - 4, kBookPortraitH, 0);
    });
    r.add(R"(girlbook/sp_girl_list_(\d\d)_(0|1)\.png)", [](const Canvas& c, const Match& m) {
        cairo_t* cr = c.cr();
        const double w = c.width();
        const bool first = m.number(2) == 0;
        // The first photo is centred 80 points from the window frame's left edge: a smaller
        // card, moved right in its picture, keeps its tilted corners inside the frame.
        cairo_save(cr);
        cairo_translate(cr, w / 2 + (first ? w * 0.07 : 0), w / 2);
        cairo_scale(cr, 0.86, 0.86);
        cairo_translate(cr, -w / 2, -w / 2);
        cairo_save(cr);
        cairo_translate(cr, w / 2, w / 2);
        cairo_rotate(cr, first ? -0.08 : 0.08);
        cairo_rectangle(cr, -w * 0.45, -w * 0.45, w * 0.9, w * 0.9);
        fillOutline(cr, pal::white, 2, pal::outline);
        cairo_restore(cr);
        portrait(c, m.number(1), w * 0.12, w * 0.1, w * 0.76, w * 0.68, first ? 1 : 5);
        TextStyle t;
        t.size = 14;
        t.colour = pal::ink;
        c.text(first ? c.tr("约会 ♪", "Date ♪") : c.tr("最喜欢你", "Love you!"), w / 2, w * 0.88, t);
        cairo_restore(cr);
    });
    r.add(R"(girlbook/sp_girl_list_balloon\.png)", [](const Canvas& c, const Match&) {
        // The book text (at most two lines) is centred 120 points above the balloon's lower edge
        // and starts 40 points from the screen's left: the body spans the frame's inside and
        // reaches well above the text; the tail points up at her portrait.
        upBalloon(c, 3, 22, 18, 3, 0.75, 14);
    });
}


}  // namespace assetgen
