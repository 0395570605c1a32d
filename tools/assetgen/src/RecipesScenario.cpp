// Pictures of the scenario player: talk window, cast, expressions, marks, balloons, cut-ins.
#include <algorithm>
#include <cmath>

#include "Dishes.h"
#include "Palette.h"
#include "People.h"
#include "Recipes.h"
#include "Scenes.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// The look recipe's pattern admits just the five words tested here, so from there the Neutral at
// the end isn't reached; it is the answer for an empty or unknown word.
Face lookFace(const std::string& k) {
    if (k == "angry") return Face::Angry;
    if (k == "happy") return Face::Happy;
    if (k == "sad") return Face::Sad;
    if (k == "surprised") return Face::Surprised;
    if (k == "troubled") return Face::Troubled;
    return Face::Neutral;
}

// Low enough in the picture that the upper balloon above the character leaves the head free.
constexpr double kCharaBox[4] = {35, 95, 270, 325};

// Balloon outlines. Each keeps the rectangle its text is laid out in (40 below the top, the
// label's line width across, three lines down) clear of the outline, tail room at the bottom.
void speechShape(cairo_t* cr, double w, double h, bool tailRight) {
    // The tail's base lies at h - 26 and the body's lower edge at h - 24, so the two overlap by 2
    // and no gap opens between them. The tip leans outward: with w = 300 a right tail stands at
    // 204 and points to 228, a left one stands at 60 and points to 36.
    double tx = tailRight ? w * 0.68 : w * 0.2;
    roundRect(cr, 4, 4, w - 8, h - 28, 34);
    cairo_move_to(cr, tx - 20, h - 26);
    cairo_line_to(cr, tx + (tailRight ? 24 : -24), h - 2);
    cairo_line_to(cr, tx + 20, h - 26);
    cairo_close_path(cr);
}

// A shout: a rectangle with spikes all round.
void shoutShape(cairo_t* cr, double w, double h) {
    // The spikes stand 14 outside this rectangle, so they reach x = 6 and y = 4 at the top left
    // and h - 12 at the bottom. Moving the rectangle outward or lengthening the spikes uses up
    // that margin, which the outline needs too.
    const double x0 = 20, y0 = 18, x1 = w - 20, y1 = h - 26, spike = 14;
    const double sides[4] = {x1 - x0, y1 - y0, x1 - x0, y1 - y0};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, y0);
    for (int side = 0; side < 4; ++side) {
        // A spike takes about 44 of a side, and the count is rounded so that a whole number fits.
        // A side of 200 gives 200 / 44 = 4.5, so 5 spikes of 40; a very short side still gets 2.
        int n = std::max(2, static_cast<int>(std::lround(sides[side] / 44)));
        for (int i = 1; i <= 2 * n; ++i) {
            // Odd steps are spike tips and even steps lie on the rectangle. The last step, i = 2n,
            // lands exactly on the corner, where the next side of the clockwise walk goes on.
            double t = i / (2.0 * n) * sides[side];
            double out = i % 2 == 1 ? spike : 0;
            double x = 0, y = 0;
            switch (side) {
                case 0: x = x0 + t, y = y0 - out; break;
                case 1: x = x1 + out, y = y0 + t; break;
                case 2: x = x1 - t, y = y1 + out; break;
                default: x = x0 - out, y = y1 - t; break;
            }
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// A thought: a rounded core with bumps along its edge and two small bubbles as the tail. Drawn
// as one union, so only the outer edge carries the outline.
void thoughtShape(cairo_t* cr, double w, double h, bool tailRight) {
    // The bumps are 28 across but set about 26 apart, so on a long side neighbours overlap and the
    // core's straight edge stays hidden. They reach 14 past the core, to x = 4 at the left and h -
    // 22 at the bottom, which leaves the last strip free for the two bubbles.
    const double x0 = 18, y0 = 16, x1 = w - 18, y1 = h - 36, r = 14, step = 26;
    roundRect(cr, x0, y0, x1 - x0, y1 - y0, 20);
    auto bumps = [&](double ax, double ay, double bx, double by) {
        double len = std::hypot(bx - ax, by - ay);
        int n = std::max(1, static_cast<int>(std::lround(len / step)));
        // The end point is left out because the next side's call starts there, so a corner gets
        // one bump instead of two.
        for (int i = 0; i < n; ++i) ellipse(cr, ax + (bx - ax) * i / n, ay + (by - ay) * i / n, r, r);
    };
    bumps(x0, y0, x1, y0);
    bumps(x1, y0, x1, y1);
    bumps(x1, y1, x0, y1);
    bumps(x0, y1, x0, y0);
    double tx = tailRight ? w * 0.68 : w * 0.2;
    // The bubbles shrink away from the cloud: the first spans h - 19 to h - 7, the second h - 7 to
    // h - 1, shifted 16 towards the tail's side.
    ellipse(cr, tx, h - 13, 8, 6);
    ellipse(cr, tx + (tailRight ? 16 : -16), h - 4, 4, 3);
}

// The player puts an emotion mark's picture 100 left of and 60 above the middle, under the skip
// button's right end; the mark itself is drawn 85 further right and 38 higher, beside the head
// of the character standing right of the middle (and above the lower balloon when none stands).
constexpr double kMarkSize = 90, kMarkRight = 85, kMarkUp = 38;

// One mark, drawn in a square 110 wide at the origin.
void emotionMark(const Canvas& c, const std::string& k) {
    // All positions below are in this 110 square; the emotion recipe moves and scales it into
    // place. A key that matches no branch draws nothing and so leaves the picture empty.
    cairo_t* cr = c.cr();
    const double w = 110, cx = w / 2;
    if (k == "anger") {
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cx);
            // The curve lies in the upper right quarter and bends towards the centre. The extra 45
            // degrees turn the four copies to the right, bottom, left and top.
            cairo_rotate(cr, i * M_PI / 2 + M_PI / 4);
            cairo_move_to(cr, 8, -30);
            cairo_curve_to(cr, 8, -10, 10, -8, 30, -8);
            c.set(pal::red);
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    } else if (k == "sweat") {
        // Two mirrored curves make the drop, from the tip at y = 12 down to the round end at y =
        // 92 and back.
        cairo_move_to(cr, cx, 12);
        cairo_curve_to(cr, cx + 30, 50, cx + 30, 90, cx, 92);
        cairo_curve_to(cr, cx - 30, 90, cx - 30, 50, cx, 12);
        fillOutline(cr, Rgb(150, 210, 250), 4, pal::blue.darker(0.2));
    } else if (k == "exclaim" || k == "question") {
        title(c, k == "exclaim" ? c.tr("！", "!") : c.tr("？", "?"), cx, cx, w * 0.75, k == "exclaim" ? pal::red : pal::blue, pal::white);
    } else if (k == "heart") {
        heartPath(cr, cx, cx + 6, w * 0.8);
        fillOutline(cr, pal::pink, 4, pal::white);
    } else if (k == "note") {
        title(c, "♪", cx, cx, w * 0.7, pal::orange, pal::white);
    } else if (k == "sparkle") {
        sparkle(c, cx, cx, w * 0.42, pal::yellow);
        sparkle(c, cx + 30, cx - 30, w * 0.16, pal::yellow);
    } else if (k == "gloom") {
        for (int i = 0; i < 5; ++i) {
            // Five strokes 20 apart, from x = 14 to 94, ending by turns at 70 and 90. They are
            // gathered in one path and stroked together after the loop.
            cairo_move_to(cr, 14 + i * 20, 10);
            cairo_line_to(cr, 14 + i * 20, 70 + (i % 2) * 20);
        }
        c.set(pal::navy, 0.8);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    } else if (k == "idea") {
        ellipse(cr, cx, cx - 10, 30, 32);
        fillOutline(cr, pal::yellow, 4, pal::outline);
        roundRect(cr, cx - 14, cx + 20, 28, 20, 4);
        fillOutline(cr, pal::grey, 3, pal::outline);
        for (int i = 0; i < 5; ++i) {
            // The angles run from 198 to 342 degrees in steps of 36. Cairo's y grows downward, so
            // that is the upper half and the rays stay clear of the bulb's socket.
            double a = M_PI * (1.1 + i * 0.2);
            cairo_move_to(cr, cx + std::cos(a) * 40, cx - 10 + std::sin(a) * 40);
            cairo_line_to(cr, cx + std::cos(a) * 52, cx - 10 + std::sin(a) * 52);
        }
        c.set(pal::orange);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    } else if (k == "sleepy") {
        title(c, "Z", cx - 20, cx + 20, 40, pal::blue, pal::white);
        title(c, "Z", cx + 10, cx - 8, 30, pal::blue, pal::white);
        title(c, "z", cx + 32, cx - 30, 22, pal::blue, pal::white);
    }
}

// What the two cut-in recipes share: the band takes the colour, the figure picture takes the cast
// key, the face and the words. Both look the entry up by the digit in the file name, so the order
// of the table ties a band to its figure.
struct CutIn {
    Rgb colour;
    const char* text;
    const char* english;
    const char* cast;
    Face face;
};
const CutIn kCutIns[5] = {
    {pal::red, "投诉！", "Complaint!", "mob00", Face::Angry},
    {Rgb(80, 50, 110), "强盗来袭！", "Robbery!", "robber", Face::Angry},
    {pal::orange, "罢工啦！", "On strike!", "striker", Face::Angry},
    {pal::green, "新菜单开发！", "New dish!", "manager", Face::Happy},
    {pal::blue, "打工第一天", "First day!", "hero", Face::Happy},
};

}  // namespace

// Each recipe pairs a file name pattern with a drawing function. The functions capture nothing, so
// they depend on just the canvas, the match and the constants above, and m.number and m.text read
// the pattern's bracketed groups.
void addScenarioRecipes(Recipes& r) {
    r.add(R"(claim/main_talk_bg\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        cairo_save(cr);
        roundRect(cr, 6, 6, w - 12, h - 12, 30);
        cairo_clip(cr);
        // The room is drawn on a canvas of its own and then painted in shifted by (-20, -120), so
        // the picture shows the part of the room that begins at (20, 120).
        Canvas room(640, 700, c.lang());
        drawInterior(room, 0, false);
        c.takeTextsOf(room);
        cairo_translate(cr, -20, -120);
        cairo_set_source_surface(cr, room.surface(), 0, 0);
        cairo_paint(cr);
        // This drops the shift again, so the veil and the table are placed in picture coordinates.
        // The rounded clip isn't affected by it and still cuts off their corners.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        c.set(pal::cream, 0.25);
        cairo_fill(cr);
        // The table is the bottom 170, and its upper 16 are painted over in a darker wood as the
        // edge.
        cairo_rectangle(cr, 0, h - 170, w, 170);
        c.set(pal::woodLight);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, h - 170, w, 16);
        c.set(pal::wood);
        cairo_fill(cr);
        cairo_restore(cr);
        // The frame is drawn after the restore because the clip would cut away the outer half of
        // its stroke. The path is kept for the second stroke: 3 of orange on 8 of outline leaves
        // 2.5 dark on either side.
        roundRect(cr, 6, 6, w - 12, h - 12, 30);
        c.set(pal::outline);
        cairo_set_line_width(cr, 8);
        cairo_stroke_preserve(cr);
        c.set(pal::orange);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    r.add(R"(claim/main_talk_skip_bg\.png)", [](const Canvas& c, const Match&) {
        roundRect(c.cr(), 10, 4, c.width() - 20, c.height() - 12, 20);
        c.set(pal::ink, 0.7);
        cairo_fill(c.cr());
        TextStyle t;
        t.size = 20;
        t.align = Align::Left;
        t.bold = false;
        c.text(c.tr("点击画面继续对话", "Tap to keep talking"), 30, c.height() / 2 - 4, t);
    });
    r.add(R"(claim/main_talk_tap_0\.png)", [](const Canvas& c, const Match&) {
        title(c, c.tr("点击", "TAP"), c.width() / 2, c.height() / 2, 26, pal::yellow, pal::ink);
    });
    r.add(R"(claim/main_talk_tap_1\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        cairo_move_to(cr, 4, 4);
        cairo_line_to(cr, w - 4, 4);
        cairo_line_to(cr, w / 2, h - 4);
        cairo_close_path(cr);
        fillOutline(cr, pal::yellow, 3, pal::ink);
    });
    r.add(R"(claim/main_cutin_bg_(\d)\.png)", [](const Canvas& c, const Match& m) {
        cairo_t* cr = c.cr();
        // The pattern takes one digit and the table has five entries, so higher digits wrap round:
        // 7 shows entry 2, the strike.
        const CutIn& k = kCutIns[m.number(1) % 5];
        double w = c.width(), h = c.height();
        cairo_rectangle(cr, 0, 20, w, h - 40);
        fillOutline(cr, k.colour, 5, pal::white);
        for (int i = 0; i < 30; ++i) {
            // The multiples of 37 scatter the streaks without a random source, so the picture
            // comes out the same on each run. The remainder keeps y between 30 and h - 30, inside
            // the band; with h = 260, i = 6 gives 30 + 222 % 200 = 52. The picture has to be at
            // least 61 high, or the divisor becomes 0.
            double y = 30 + (i * 37) % static_cast<int>(h - 60);
            cairo_move_to(cr, (i * 71) % 640, y);
            cairo_line_to(cr, (i * 71) % 640 + 120 + (i % 4) * 40, y);
            c.set(pal::white, 0.35);
            cairo_set_line_width(cr, 3 + i % 3);
            cairo_stroke(cr);
        }
    });
    r.add(R"(claim/main_cutin_(\d)\.png)", [](const Canvas& c, const Match& m) {
        const CutIn& k = kCutIns[m.number(1) % 5];
        double w = c.width(), h = c.height();
        // The figure takes the left part, from 2 to 38 percent of the width, and the words are
        // centred at 64 percent, in the space that remains.
        drawPerson(c, storyCast(k.cast), k.face, w * 0.02, 0, w * 0.36, h);
        title(c, c.tr(k.text, k.english), w * 0.64, h / 2, h * 0.24, pal::yellow, k.colour.darker(0.5));
    });
    r.add(R"(claim/chara_(\w+)\.png)", [](const Canvas& c, const Match& m) {
        drawPerson(c, storyCast(m.text(1)), Face::Neutral, kCharaBox[0], kCharaBox[1], kCharaBox[2], kCharaBox[3]);
    });
    r.add(R"(claim/look_(\w+)_(angry|happy|sad|surprised|troubled)\.png)", [](const Canvas& c, const Match& m) {
        // The whole person is drawn with the wanted face in the same box as the chara picture,
        // then cut down to an oval on the head. Sharing kCharaBox is what makes the face fit when
        // it is laid over that picture; a change to one recipe's box must reach the other.
        Person p = storyCast(m.text(1));
        drawPerson(c, p, lookFace(m.text(2)), kCharaBox[0], kCharaBox[1], kCharaBox[2], kCharaBox[3]);
        double cx, cy, rx, ry;
        headEllipse(p, kCharaBox[0], kCharaBox[1], kCharaBox[2], kCharaBox[3], cx, cy, rx, ry);
        // The oval is a little narrower than the head and sits slightly low: it runs from 0.80 ry
        // above the head's centre to 0.90 ry below it.
        c.keepEllipse(cx, cy + ry * 0.05, rx * 0.97, ry * 0.85);
    });
    r.add(R"(claim/emotion_(\w+)\.png)", [](const Canvas& c, const Match& m) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        // The mark's centre ends up 85 right of and 38 above the middle. The drawing starts at its
        // top left corner, hence the further 45, half of kMarkSize, in both directions.
        cairo_translate(cr, c.width() / 2 + kMarkRight - kMarkSize / 2, c.height() / 2 - kMarkUp - kMarkSize / 2);
        cairo_scale(cr, kMarkSize / 110, kMarkSize / 110);
        emotionMark(c, m.text(1));
        cairo_restore(cr);
    });
    r.add(R"(claim/balloon_(r|l)_(\d)\.png)", [](const Canvas& c, const Match& m) {
        // The letter r means the upper balloon, with a light line on a dark fill and its tail on
        // the right; l means the white one with a dark line and its tail on the left. Kinds 1 and
        // 2 are the shout and the thought, and other digits give plain speech.
        bool upper = m.text(1) == "r";
        int kind = m.number(2);
        cairo_t* cr = c.cr();
        Rgb fill = upper ? (kind == 1 ? pal::red : kind == 2 ? pal::navy : pal::woodDark) : pal::white;
        Rgb line = upper ? pal::white : pal::outline;
        if (kind == 2) {
            // Outline under the fill: the bumps' inner arcs vanish, the outer edge keeps half the line.
            thoughtShape(cr, c.width(), c.height(), upper);
            c.set(line);
            // Half of the 8 lies outside the fill and stays visible, so 4 of line shows round the
            // cloud.
            cairo_set_line_width(cr, 8);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
            c.set(fill);
            cairo_fill(cr);
            return;
        }
        if (kind == 1) shoutShape(cr, c.width(), c.height());
        else speechShape(cr, c.width(), c.height(), upper);
        fillOutline(cr, fill, 4, line, 0.95);
    });
    r.add(R"(claim/dish_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        // Twelve rays of 15 degrees with gaps of 15 between them. They come first so that the dish
        // covers the point where they meet.
        for (int i = 0; i < 12; ++i) {
            double a0 = i * M_PI / 6;
            cairo_move_to(cr, w / 2, h * 0.55);
            cairo_arc(cr, w / 2, h * 0.55, w * 0.5, a0, a0 + M_PI / 12);
            cairo_close_path(cr);
            c.set(pal::yellow, 0.35);
            cairo_fill(cr);
        }
        drawDish(c, m.number(1), w / 2, h * 0.58, w * 0.85);
        sparkle(c, w * 0.15, h * 0.35, 16, pal::yellow);
        sparkle(c, w * 0.85, h * 0.45, 12, pal::yellow);
        // The ribbon comes after the dish and covers its lower part. It is 50 high, so the name
        // sits 25 below its top, and the same number picks both dish and name.
        ribbon(c, w * 0.05, h * 0.82, w * 0.9, 50, pal::red);
        TextStyle t;
        t.size = 24;
        t.outline = 2;
        t.outlineColour = pal::redDark;
        c.text(dishName(m.number(1), c.lang()), w / 2, h * 0.82 + 25, t);
    });
}

}  // namespace assetgen
