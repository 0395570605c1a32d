/*
 * Draws full-length people from Person records and supplies such records, by number through
 * customer and by name through storyCast. drawPerson turns the box into a Frame once and hands it
 * to the helpers, which paint from back to front: back hair, body, head, features, front hair,
 * hat. headEllipse uses the same frameFor, so the head it reports is where the drawn one is. The
 * helpers share the cairo context and leave its colour and line width changed, so a new step has
 * to set its own.
 */
#include "People.h"

#include <cmath>
#include <stdexcept>

#include "Widgets.h"

namespace assetgen {

namespace {

// Measures of one drawing in canvas units, shared by the helpers so that their parts meet. y grows
// downwards, so bodyTop is smaller than bodyBottom.
struct Frame {
    double cx, headY, headR, bodyTop, bodyBottom, bodyW, feetY, scale;
};

// The figure is laid out on 180 by 260 units and scaled by the tighter side, so it keeps its
// proportions. It is centred across the box and stands at the bottom, with spare height left
// above. A box of 360 by 390 at the origin gives scale min(2, 1.5) = 1.5, headR 78, headY 93 and
// bodyTop 93 + 63.96 = 156.96.
Frame frameFor(const Person& p, double x, double y, double w, double h) {
    Frame f;
    f.scale = std::min(w / 180.0, h / 260.0);
    f.cx = x + w / 2;
    // This gap of 2 is in canvas units and does not grow with the scale.
    f.feetY = y + h - 2;
    f.headR = 52 * f.scale;
    // Counted from the box's bottom: the head's centre lies 62 units below the figure's top, which
    // leaves 10 above a head of radius 52. Tall hats go higher; the chef's reaches 1.98 r, about
    // 103 units above the centre.
    f.headY = y + h - 260 * f.scale + 62 * f.scale;
    // Less than the head's half height of 0.95 r, so the head, painted later, overlaps the torso
    // and no neck has to be drawn.
    f.bodyTop = f.headY + f.headR * 0.82;
    // Leaves 44 units for the legs.
    f.bodyBottom = f.feetY - 44 * f.scale;
    // build changes the body's width alone; height and head stay the same for a child and a
    // wrestler.
    f.bodyW = 100 * f.scale * p.build;
    return f;
}

// Paints the hair that shows from behind, so drawPerson calls it before body and head. Styles that
// are not listed have nothing here.
void hairBack(const Canvas& c, const Person& p, const Frame& f) {
    cairo_t* cr = c.cr();
    double r = f.headR;
    switch (p.hair) {
        case Hair::Long:
            // Reaches 1.6 r below the head's centre (-0.6 + 2.2), past the torso's top at 0.82 r,
            // so the body covers its lower part.
            roundRect(cr, f.cx - r * 1.08, f.headY - r * 0.6, r * 2.16, r * 2.2, r * 0.6);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            break;
        case Hair::Pigtails:
            // Centred 1.15 r out with a half width of 0.38 r, the tail begins at 0.77 r, behind
            // the head's edge.
            ellipse(cr, f.cx - r * 1.15, f.headY + r * 0.3, r * 0.38, r * 0.7);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            ellipse(cr, f.cx + r * 1.15, f.headY + r * 0.3, r * 0.38, r * 0.7);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            break;
        case Hair::Ponytail:
            ellipse(cr, f.cx + r * 0.95, f.headY + r * 0.2, r * 0.35, r * 0.8);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            break;
        case Hair::Bob:
            // Ends at -0.7 + 1.65 = 0.95 r, level with the chin.
            roundRect(cr, f.cx - r * 1.1, f.headY - r * 0.7, r * 2.2, r * 1.65, r * 0.5);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            break;
        case Hair::Bun:
            // The bun reaches down to 0.69 r above the centre and the topknot to 0.72 r. Both are
            // below the head's top at 0.95 r, so the head hides where they join.
            ellipse(cr, f.cx, f.headY - r * 1.05, r * 0.42, r * 0.36);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            break;
        case Hair::Topknot:
            ellipse(cr, f.cx, f.headY - r * 1.02, r * 0.25, r * 0.3);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            break;
        default:
            break;
    }
}

// Paints the hair on the forehead and crown, after the eyes and before the hat. The switch lists
// the styles without a default, so a compiler that warns about unhandled values points out a new
// one.
void hairFront(const Canvas& c, const Person& p, const Frame& f) {
    cairo_t* cr = c.cr();
    double r = f.headR, cx = f.cx, cy = f.headY;
    // Half a circle over the crown, then two mirrored curves back along the hairline. A larger
    // drop lifts the hairline: its middle is 0.9 * drop above the centre, 0.315 r for 0.35 but
    // 0.18 r for 0.2, so the second group of styles covers more of the forehead.
    auto cap = [&](double drop) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 1.04, M_PI * 1.0, M_PI * 2.0);
        cairo_curve_to(cr, cx + r * 1.0, cy - r * drop * 0.2, cx + r * 0.4, cy - r * drop, cx, cy - r * drop * 0.9);
        cairo_curve_to(cr, cx - r * 0.4, cy - r * drop, cx - r * 1.0, cy - r * drop * 0.2, cx - r * 1.04, cy);
        cairo_close_path(cr);
        fillOutline(cr, p.hairColour, 3, pal::outline);
    };
    switch (p.hair) {
        case Hair::Short: case Hair::Bun: case Hair::Topknot: cap(0.35); break;
        case Hair::Long: case Hair::Pigtails: case Hair::Ponytail: case Hair::Bob: cap(0.2); break;
        case Hair::Slick:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 1.04, M_PI * 1.05, M_PI * 1.95);
            // In the middle this edge is about 0.64 r above the centre, twice as high as the short
            // cap's, which leaves the forehead bare.
            cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.7, cx - r * 0.2, cy - r * 0.9, cx - r * 1.0, cy - r * 0.15);
            cairo_close_path(cr);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            break;
        case Hair::Spiky: {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - r * 1.05, cy - r * 0.05);
            // Seven points 30 degrees apart, from the left over the top to the right. Even ones
            // stick out to 1.45 r and odd ones fall back to 1.0 r, which makes four spikes.
            for (int i = 0; i <= 6; ++i) {
                double a = M_PI + i * M_PI / 6;
                double tip = (i % 2 == 0) ? 1.45 : 1.0;
                cairo_line_to(cr, cx + std::cos(a) * r * tip, cy + std::sin(a) * r * tip);
            }
            cairo_line_to(cr, cx + r * 1.05, cy - r * 0.05);
            cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.5, cx - r * 0.5, cy - r * 0.5, cx - r * 1.05, cy - r * 0.05);
            cairo_close_path(cr);
            fillOutline(cr, p.hairColour, 3, pal::outline);
            break;
        }
        case Hair::Perm:
            for (int i = 0; i < 9; ++i) {
                // Dividing by 8 for nine curls puts one at either end, at 0.9 pi and 2.1 pi, so
                // the outer two hang about 0.28 r below the head's centre.
                double a = M_PI * 0.9 + i * M_PI * 1.2 / 8;
                ellipse(cr, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.9, r * 0.34, r * 0.34);
                fillOutline(cr, p.hairColour, 2.5, pal::outline);
            }
            break;
        case Hair::Bald:
            // Older bald heads keep a tuft on either side. The limit is strict: 0.6 has tufts, 0.5
            // has none.
            if (p.age > 0.5) {
                ellipse(cr, cx - r * 0.95, cy - r * 0.05, r * 0.16, r * 0.3);
                fillOutline(cr, p.hairColour, 2, pal::outline);
                ellipse(cr, cx + r * 0.95, cy - r * 0.05, r * 0.16, r * 0.3);
                fillOutline(cr, p.hairColour, 2, pal::outline);
            }
            break;
        case Hair::None: break;
    }
}

// Called last, so a hat lies over the hair. Sizes are in head radii, which keeps hats fitting at
// different scales.
void hat(const Canvas& c, const Person& p, const Frame& f) {
    cairo_t* cr = c.cr();
    double r = f.headR, cx = f.cx, cy = f.headY;
    switch (p.hat) {
        case Hat::None: break;
        case Hat::Helmet:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - r * 0.1, r * 1.08, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillOutline(cr, pal::yellow, 3, pal::outline);
            roundRect(cr, cx - r * 1.3, cy - r * 0.2, r * 2.6, r * 0.25, r * 0.1);
            fillOutline(cr, pal::yellow.darker(0.1), 3, pal::outline);
            // The ridge ends at -1.15 + 0.95 = -0.2 r, just where the brim begins.
            roundRect(cr, cx - r * 0.15, cy - r * 1.15, r * 0.3, r * 0.95, r * 0.1);
            fillOutline(cr, pal::yellow.lighter(0.3), 2, pal::outline);
            break;
        case Hat::Towel:
            roundRect(cr, cx - r * 1.08, cy - r * 0.55, r * 2.16, r * 0.32, r * 0.12);
            fillOutline(cr, pal::white, 3, pal::outline);
            // Sticks out beyond the band's right end as the towel's knot.
            ellipse(cr, cx + r * 1.05, cy - r * 0.4, r * 0.18, r * 0.14);
            fillOutline(cr, pal::white, 2.5, pal::outline);
            break;
        case Hat::Headband:
            roundRect(cr, cx - r * 1.08, cy - r * 0.6, r * 2.16, r * 0.3, r * 0.1);
            fillOutline(cr, p.accent, 3, pal::outline);
            // The headband is the one hat that shows the sign; with other hats the text is
            // ignored.
            if (p.sign) {
                TextStyle t;
                t.size = r * 0.24;
                t.colour = pal::white;
                t.outline = 1.5;
                t.outlineColour = p.accent.darker(0.4);
                // Without an English text the same words are passed for both languages. The height
                // of 0.45 r is the middle of the band, which spans 0.6 to 0.3 r above the centre.
                c.text(c.tr(p.sign, p.signEn ? p.signEn : p.sign), cx, cy - r * 0.45, t);
            }
            break;
        case Hat::Cap:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - r * 0.2, r * 1.0, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillOutline(cr, p.accent, 3, pal::outline);
            // The peak is set 0.65 r to the right, so the cap points to that side while the face
            // looks ahead.
            ellipse(cr, cx + r * 0.65, cy - r * 0.2, r * 0.7, r * 0.16);
            fillOutline(cr, p.accent.darker(0.15), 3, pal::outline);
            break;
        case Hat::YellowHat:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - r * 0.2, r * 1.0, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillOutline(cr, pal::yellow, 3, pal::outline);
            // The brim reaches equally far on both sides, unlike the cap's peak.
            ellipse(cr, cx, cy - r * 0.2, r * 1.35, r * 0.2);
            fillOutline(cr, pal::yellow, 3, pal::outline);
            break;
        case Hat::ChefHat:
            roundRect(cr, cx - r * 0.75, cy - r * 1.55, r * 1.5, r * 0.9, r * 0.2);
            fillOutline(cr, pal::white, 3, pal::outline);
            for (int i = -1; i <= 1; ++i) {
                ellipse(cr, cx + i * r * 0.5, cy - r * 1.6, r * 0.42, r * 0.38);
                fillOutline(cr, pal::white, 3, pal::outline);
            }
            // The band comes last to cover the tower's lower edge: the tower ends 0.65 r above the
            // centre, and the band spans 0.85 to 0.53 r.
            roundRect(cr, cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 0.32, r * 0.1);
            fillOutline(cr, pal::white, 3, pal::outline);
            break;
        case Hat::Hood:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 1.12, 0, 2 * M_PI);
            fillOutline(cr, p.top, 3, pal::outline);
            break;
        case Hat::Crown:
            // Seven points: the base corners and three tips, the middle one highest, with two
            // valleys between them.
            cairo_move_to(cr, cx - r * 0.6, cy - r * 0.85);
            cairo_line_to(cr, cx - r * 0.7, cy - r * 1.45);
            cairo_line_to(cr, cx - r * 0.3, cy - r * 1.1);
            cairo_line_to(cr, cx, cy - r * 1.6);
            cairo_line_to(cr, cx + r * 0.3, cy - r * 1.1);
            cairo_line_to(cr, cx + r * 0.7, cy - r * 1.45);
            cairo_line_to(cr, cx + r * 0.6, cy - r * 0.85);
            cairo_close_path(cr);
            fillOutline(cr, pal::gold, 3, pal::outline);
            ellipse(cr, cx, cy - r * 1.05, r * 0.1, r * 0.1);
            fillOutline(cr, pal::red, 1.5, pal::outline);
            break;
        case Hat::Beret:
            ellipse(cr, cx - r * 0.15, cy - r * 0.85, r * 0.95, r * 0.35);
            fillOutline(cr, p.accent, 3, pal::outline);
            break;
        case Hat::Bandana:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - r * 0.05, r * 1.05, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillOutline(cr, p.accent, 3, pal::outline);
            break;
        case Hat::Antenna:
            cairo_move_to(cr, cx, cy - r * 0.95);
            cairo_line_to(cr, cx, cy - r * 1.45);
            c.set(pal::outline);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // Painted after the rod, so the ball hides its upper end.
            ellipse(cr, cx, cy - r * 1.5, r * 0.14, r * 0.14);
            fillOutline(cr, pal::red, 2.5, pal::outline);
            break;
    }
}

// Draws eyes, brows, lashes and glasses. A case in the loop has to leave ink as the colour and the
// line width unchanged, because the lashes and the second eye rely on both; hence the returns to
// ink after blue or white.
void eyes(const Canvas& c, const Person& p, Face face, const Frame& f) {
    cairo_t* cr = c.cr();
    double r = f.headR, cx = f.cx, cy = f.headY + r * 0.08;
    // With r = 52 the eyes are 20.8 to either side of the middle and er is 5.72.
    double ex = r * 0.4, ey = cy - r * 0.02, er = r * 0.11;
    c.set(pal::ink);
    // The floor of 2.5 keeps lines visible on small figures; it applies while r is below about 36
    // (2.5 / 0.07).
    cairo_set_line_width(cr, std::max(2.5, r * 0.07));
    for (int s = -1; s <= 1; s += 2) {
        double x = cx + s * ex;
        switch (face) {
            case Face::Happy:
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, ey + er * 0.5, er * 1.1, M_PI * 1.1, M_PI * 1.9);
                cairo_stroke(cr);
                break;
            case Face::Angry:
                ellipse(cr, x, ey + er * 0.3, er * 0.9, er * 0.9);
                cairo_fill(cr);
                cairo_move_to(cr, x - s * er * 1.8, ey - er * 2.2);
                cairo_line_to(cr, x + s * er * 1.2, ey - er * 1.0);
                cairo_stroke(cr);
                break;
            case Face::Sad:
                ellipse(cr, x, ey + er * 0.4, er * 0.85, er * 0.85);
                cairo_fill(cr);
                cairo_move_to(cr, x - s * er * 1.6, ey - er * 1.2);
                cairo_line_to(cr, x + s * er * 1.0, ey - er * 2.0);
                cairo_stroke(cr);
                // The tear hangs below the eye and is blue, so ink is set again before the next
                // strokes.
                ellipse(cr, x + s * er * 0.2, ey + er * 2.2, er * 0.45, er * 0.7);
                c.set(pal::blue.lighter(0.3));
                cairo_fill(cr);
                c.set(pal::ink);
                break;
            case Face::Surprised:
                ellipse(cr, x, ey, er * 1.3, er * 1.5);
                c.set(pal::white);
                // Preserving the path lets the same ellipse be stroked as the eye's rim.
                cairo_fill_preserve(cr);
                c.set(pal::ink);
                cairo_stroke(cr);
                ellipse(cr, x, ey, er * 0.5, er * 0.5);
                cairo_fill(cr);
                break;
            case Face::Troubled:
                cairo_move_to(cr, x - er, ey - er * 0.2);
                cairo_line_to(cr, x + er, ey + er * 0.4);
                cairo_line_to(cr, x - er, ey + er * 1.0);
                cairo_stroke(cr);
                cairo_move_to(cr, x - s * er * 1.4, ey - er * 1.4);
                cairo_line_to(cr, x + s * er * 1.2, ey - er * 2.0);
                cairo_stroke(cr);
                break;
            case Face::Neutral:
                ellipse(cr, x, ey, er, er * 1.2);
                cairo_fill(cr);
                // The highlight is on the same side in both eyes, as from one light.
                ellipse(cr, x - er * 0.3, ey - er * 0.4, er * 0.35, er * 0.35);
                c.set(pal::white);
                cairo_fill(cr);
                c.set(pal::ink);
                break;
        }
        // Happy eyes are closed arcs and get no lash. The others get one stroke from the outer
        // upper corner, which s turns outwards on both sides.
        if (p.lashes && face != Face::Happy) {
            cairo_move_to(cr, x + s * er * 0.8, ey - er * 1.0);
            cairo_line_to(cr, x + s * er * 1.7, ey - er * 1.6);
            cairo_stroke(cr);
        }
    }
    if (p.glasses) {
        cairo_set_line_width(cr, std::max(2.0, r * 0.06));
        for (int s = -1; s <= 1; s += 2) {
            roundRect(cr, cx + s * ex - er * 2.2, ey - er * 1.6, er * 4.4, er * 3.2, er);
            // The glass is a quarter opaque, so the eyes painted before it still show.
            c.set(pal::white, 0.25);
            cairo_fill_preserve(cr);
            c.set(pal::ink);
            cairo_stroke(cr);
        }
        // Runs between the lenses' inner edges: with r = 52 these are 20.8 - 12.58 = 8.2 from the
        // middle, so the bridge is about 16.4 long.
        cairo_move_to(cr, cx - ex + er * 2.2, ey);
        cairo_line_to(cr, cx + ex - er * 2.2, ey);
        cairo_stroke(cr);
    }
}

// drawPerson skips this for masked and bearded people, so face changes only their eyes and cheeks.
void mouth(const Canvas& c, const Person& p, Face face, const Frame& f) {
    cairo_t* cr = c.cr();
    double r = f.headR, cx = f.cx, my = f.headY + r * 0.5;
    double mw = r * 0.22;
    // Lipstick colours the mouths that are plain lines: sad, troubled and neutral. The happy and
    // surprised ones pass ink to fillOutline, so it does not show there.
    Rgb lip = p.lipstick ? Rgb(220, 40, 70) : pal::ink;
    c.set(lip);
    cairo_set_line_width(cr, std::max(2.5, r * 0.07));
    switch (face) {
        case Face::Happy:
            cairo_move_to(cr, cx - mw * 1.3, my - mw * 0.3);
            cairo_curve_to(cr, cx - mw, my + mw * 1.4, cx + mw, my + mw * 1.4, cx + mw * 1.3, my - mw * 0.3);
            cairo_close_path(cr);
            fillOutline(cr, Rgb(200, 70, 70), std::max(2.0, r * 0.05), pal::ink);
            break;
        case Face::Angry:
            roundRect(cr, cx - mw * 1.2, my - mw * 0.3, mw * 2.4, mw * 0.9, mw * 0.2);
            fillOutline(cr, pal::white, std::max(2.0, r * 0.05), pal::ink);
            // The white block spans -0.3 to 0.6 mw, so this line at 0.15 cuts it in half, into two
            // rows of teeth.
            cairo_move_to(cr, cx - mw * 1.2, my + mw * 0.15);
            cairo_line_to(cr, cx + mw * 1.2, my + mw * 0.15);
            cairo_stroke(cr);
            break;
        case Face::Sad:
            cairo_move_to(cr, cx - mw, my + mw * 0.5);
            // Control points above the ends bend the corners down; the neutral mouth has them
            // below and smiles faintly.
            cairo_curve_to(cr, cx - mw * 0.5, my - mw * 0.4, cx + mw * 0.5, my - mw * 0.4, cx + mw, my + mw * 0.5);
            cairo_stroke(cr);
            break;
        case Face::Surprised:
            ellipse(cr, cx, my + mw * 0.2, mw * 0.55, mw * 0.75);
            fillOutline(cr, Rgb(160, 60, 60), std::max(2.0, r * 0.05), pal::ink);
            break;
        case Face::Troubled:
            cairo_move_to(cr, cx - mw, my + mw * 0.2);
            // One control point above and one below make the line waver.
            cairo_curve_to(cr, cx - mw * 0.4, my - mw * 0.4, cx, my + mw * 0.6, cx + mw, my);
            cairo_stroke(cr);
            break;
        case Face::Neutral:
            cairo_move_to(cr, cx - mw, my);
            cairo_curve_to(cr, cx - mw * 0.4, my + mw * 0.7, cx + mw * 0.4, my + mw * 0.7, cx + mw, my);
            cairo_stroke(cr);
            break;
    }
}

// Paints legs, arms and torso, then the outfit's details on top. Legs and arms come first so that
// the torso hides where they join. Lengths times s follow the scale alone, while those times bw
// also follow the person's build.
void body(const Canvas& c, const Person& p, const Frame& f) {
    cairo_t* cr = c.cr();
    double s = f.scale, cx = f.cx, bw = f.bodyW;
    double top = f.bodyTop, bottom = f.bodyBottom;
    // legs
    Rgb legs = p.outfit == Outfit::Gakuran || p.outfit == Outfit::Suit ? p.top.darker(0.2)
               : p.outfit == Outfit::Sailor || p.outfit == Outfit::Dress || p.outfit == Outfit::Kimono
                   ? p.skin
                   : Rgb(70, 80, 110);
    // Replaces the colour chosen above: ninja and robot are clothed in one colour from top to toe.
    if (p.outfit == Outfit::Ninja || p.outfit == Outfit::Robot) legs = p.top.darker(0.15);
    for (int side = -1; side <= 1; side += 2) {
        // Starts 8 units above the torso's hem, which covers that end, and stops 8 above the feet
        // line, where the shoe covers the other.
        roundRect(cr, cx + side * bw * 0.22 - 13 * s, bottom - 8 * s, 26 * s, f.feetY - bottom, 8 * s);
        fillOutline(cr, legs, 3, pal::outline);
        // The shoes are moved 4 units outwards, so the feet point away from each other.
        ellipse(cr, cx + side * bw * 0.22 + side * 4 * s, f.feetY - 6 * s, 18 * s, 8 * s);
        fillOutline(cr, Rgb(80, 60, 50), 3, pal::outline);
    }
    // arms
    for (int side = -1; side <= 1; side += 2) {
        // The arm's middle is 6 units outside the torso's half width and the arm is 28 wide, so 8
        // units of it reach inside that line and are covered by the torso.
        roundRect(cr, cx + side * bw * 0.5 - 14 * s + side * 6 * s, top + 12 * s, 28 * s, (bottom - top) * 0.8,
                  14 * s);
        // These two outfits leave the arms bare.
        Rgb sleeve = (p.outfit == Outfit::Tank || p.outfit == Outfit::Sumo) ? p.skin : p.top;
        fillOutline(cr, sleeve, 3, pal::outline);
        // The hand is centred on the sleeve's lower end, and at a radius of 12 is narrower than
        // the sleeve's 14.
        ellipse(cr, cx + side * bw * 0.5 + side * 6 * s, top + 12 * s + (bottom - top) * 0.8, 12 * s, 12 * s);
        fillOutline(cr, p.outfit == Outfit::Robot ? p.top.lighter(0.3) : p.skin, 3, pal::outline);
    }
    // torso
    double skirt = (p.outfit == Outfit::Dress || p.outfit == Outfit::Sailor || p.outfit == Outfit::Kimono) ? 12 * s : 0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - bw * 0.42, top + 8 * s);
    cairo_curve_to(cr, cx - bw * 0.5, top, cx + bw * 0.5, top, cx + bw * 0.42, top + 8 * s);
    cairo_line_to(cr, cx + bw * 0.5 + skirt, bottom);
    cairo_line_to(cr, cx - bw * 0.5 - skirt, bottom);
    cairo_close_path(cr);
    Rgb torso = p.outfit == Outfit::Sumo ? p.skin : p.top;
    fillOutline(cr, torso, 3, pal::outline);
    // Bands are filled without an outline, so they read as part of the cloth. The colour stays set
    // afterwards.
    auto stripe = [&](double x0, double y0, double w0, double h0, const Rgb& col) {
        cairo_rectangle(cr, x0, y0, w0, h0);
        c.set(col);
        cairo_fill(cr);
    };
    switch (p.outfit) {
        case Outfit::Suit: case Outfit::Coat: {
            // The open front shows a triangle of shirt down to 40 units: white under a suit, the
            // accent colour under a coat.
            cairo_move_to(cr, cx - bw * 0.18, top + 4 * s);
            cairo_line_to(cr, cx, top + 40 * s);
            cairo_line_to(cr, cx + bw * 0.18, top + 4 * s);
            cairo_close_path(cr);
            fillOutline(cr, p.outfit == Outfit::Coat ? p.accent : pal::white, 2.5, pal::outline);
            // The tie is looked at for suits and coats alone. Its tip, 48 units down, hangs 8
            // below the shirt's point.
            if (p.tie) {
                cairo_move_to(cr, cx - 5 * s, top + 8 * s);
                cairo_line_to(cr, cx + 5 * s, top + 8 * s);
                cairo_line_to(cr, cx + 7 * s, top + 40 * s);
                cairo_line_to(cr, cx, top + 48 * s);
                cairo_line_to(cr, cx - 7 * s, top + 40 * s);
                cairo_close_path(cr);
                fillOutline(cr, p.accent, 2, pal::outline);
            }
            break;
        }
        case Outfit::Vest:
            stripe(cx - bw * 0.45, top + 30 * s, bw * 0.9, 8 * s, pal::greyLight);
            // Slightly wider than the upper band because the torso widens towards the hem.
            stripe(cx - bw * 0.47, top + 52 * s, bw * 0.94, 8 * s, pal::greyLight);
            break;
        case Outfit::Gakuran:
            for (int i = 0; i < 4; ++i) {
                // Four buttons, 14, 28, 42 and 56 units below the torso's top.
                ellipse(cr, cx, top + (14 + i * 14) * s, 3.5 * s, 3.5 * s);
                c.set(pal::gold);
                cairo_fill(cr);
            }
            stripe(cx - 10 * s, top + 2 * s, 20 * s, 6 * s, pal::white);
            break;
        case Outfit::Sailor:
            cairo_move_to(cr, cx - bw * 0.4, top + 6 * s);
            cairo_line_to(cr, cx, top + 36 * s);
            cairo_line_to(cr, cx + bw * 0.4, top + 6 * s);
            cairo_close_path(cr);
            fillOutline(cr, p.accent, 2.5, pal::outline);
            // The knot is centred on the collar's point.
            starPath(cr, cx, top + 36 * s, 9 * s, 4 * s, 4, 0.78);
            c.set(pal::red);
            cairo_fill(cr);
            break;
        case Outfit::Polo:
            stripe(cx - bw * 0.44, top + 36 * s, bw * 0.88, 6 * s, p.accent);
            break;
        case Outfit::Apron: case Outfit::ChefCoat:
            // Begins 20 units down and is 16 shorter than the torso, so it hangs 4 units below the
            // hem.
            roundRect(cr, cx - bw * 0.3, top + 20 * s, bw * 0.6, bottom - top - 16 * s, 6 * s);
            fillOutline(cr, p.accent, 2.5, pal::outline);
            break;
        case Outfit::Cardigan:
            stripe(cx - 4 * s, top + 4 * s, 8 * s, bottom - top - 8 * s, p.accent);
            break;
        case Outfit::Hoodie:
            ellipse(cr, cx, top + 6 * s, bw * 0.3, 9 * s);
            fillOutline(cr, p.top.darker(0.15), 2.5, pal::outline);
            // The pocket spans 28 to 10 units above the hem.
            roundRect(cr, cx - bw * 0.25, bottom - 28 * s, bw * 0.5, 18 * s, 5 * s);
            fillOutline(cr, p.top.darker(0.1), 2, pal::outline);
            break;
        case Outfit::Hawaiian:
            for (int i = 0; i < 6; ++i) {
                // The remainder picks the column, at -0.3, 0 or 0.3 bw, and the whole-number
                // division picks the row, 18 or 46 units down: i = 4 gives the middle of the
                // second row.
                double fx = cx - bw * 0.3 + (i % 3) * bw * 0.3, fy = top + 18 * s + (i / 3) * 28 * s;
                starPath(cr, fx, fy, 8 * s, 4 * s, 5);
                c.set(p.accent);
                cairo_fill(cr);
            }
            break;
        case Outfit::Jacket: case Outfit::Track:
            stripe(cx - 2 * s, top + 4 * s, 4 * s, bottom - top - 8 * s, p.accent);
            stripe(cx - bw * 0.46, top + 14 * s, 6 * s, bottom - top - 20 * s, p.accent);
            // Takes off its own width of 6 units, so both side stripes are equally far from the
            // middle.
            stripe(cx + bw * 0.46 - 6 * s, top + 14 * s, 6 * s, bottom - top - 20 * s, p.accent);
            break;
        case Outfit::Dress:
            // Five sparkles from -0.3 to 0.3 bw, alternately 30 and 46 units down, in a zigzag
            // below the band.
            for (int i = 0; i < 5; ++i) sparkle(c, cx - bw * 0.3 + i * bw * 0.15, top + 30 * s + (i % 2) * 16 * s,
                                                6 * s, pal::white);
            stripe(cx - bw * 0.42, top + 22 * s, bw * 0.84, 6 * s, p.accent);
            break;
        case Outfit::Ninja:
            stripe(cx - bw * 0.47, top + 40 * s, bw * 0.94, 8 * s, p.accent);
            break;
        case Outfit::Robot:
            roundRect(cr, cx - bw * 0.25, top + 16 * s, bw * 0.5, 30 * s, 4 * s);
            fillOutline(cr, p.accent, 2, pal::outline);
            for (int i = 0; i < 3; ++i) {
                // The lights stand 12 units apart at 31 units down, the middle of a panel that
                // spans 16 to 46. The centre one is red.
                ellipse(cr, cx - 12 * s + i * 12 * s, top + 31 * s, 3.5 * s, 3.5 * s);
                c.set(i == 1 ? pal::red : pal::green);
                cairo_fill(cr);
            }
            break;
        case Outfit::Happi:
            stripe(cx - bw * 0.42, bottom - 16 * s, bw * 0.84, 6 * s, p.accent);
            cairo_move_to(cr, cx - bw * 0.15, top + 4 * s);
            cairo_line_to(cr, cx, top + 34 * s);
            cairo_line_to(cr, cx + bw * 0.15, top + 4 * s);
            // The lapels are stroked as an open V, not filled, so the top's colour shows between
            // them.
            c.set(p.accent);
            cairo_set_line_width(cr, 5 * s);
            cairo_stroke(cr);
            break;
        case Outfit::Kimono:
            // A single diagonal makes one side of the front lie over the other; it ends 44 units
            // down, just above the sash at 46.
            cairo_move_to(cr, cx - bw * 0.25, top + 4 * s);
            cairo_line_to(cr, cx + bw * 0.1, top + 44 * s);
            c.set(p.accent);
            cairo_set_line_width(cr, 6 * s);
            cairo_stroke(cr);
            stripe(cx - bw * 0.45, top + 46 * s, bw * 0.9, 12 * s, p.accent);
            break;
        case Outfit::Sumo:
            stripe(cx - bw * 0.5, bottom - 22 * s, bw, 20 * s, p.accent);
            break;
        case Outfit::Tank:
            break;
    }
    // Comes after the outfit's details, so the chain lies over them. Angles grow clockwise with
    // 0.5 pi at the bottom, so this arc is the hanging part of a circle.
    if (p.necklace) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, top + 4 * s, 16 * s, M_PI * 0.15, M_PI * 0.85);
        c.set(pal::gold);
        cairo_set_line_width(cr, 3 * s);
        cairo_stroke(cr);
    }
}

}  // namespace

// Slightly larger than the head, 1.02 and 0.98 r against the drawn 1.0 and 0.95 r: for r = 52 that
// is 53.04 and 50.96. The person does not affect the result, since build changes just the body's
// width.
void headEllipse(const Person& p, double x, double y, double w, double h, double& cx, double& cy, double& rx,
                 double& ry) {
    Frame f = frameFor(p, x, y, w, h);
    cx = f.cx;
    cy = f.headY;
    rx = f.headR * 1.02;
    ry = f.headR * 0.98;
}

// The order decides what covers what: the mask goes under the eyes so that they stay visible, the
// front hair over the forehead, the hat over the hair. Nothing is clipped to the box, so hats and
// wide bodies may reach past it.
void drawPerson(const Canvas& c, const Person& p, Face face, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    Frame f = frameFor(p, x, y, w, h);
    // soft ground shadow
    ellipse(cr, f.cx, f.feetY - 3 * f.scale, f.bodyW * 0.55, 7 * f.scale);
    // The shadow takes its width from bodyW, so a broader person casts a broader one.
    c.set(pal::ink, 0.18);
    cairo_fill(cr);
    hairBack(c, p, f);
    body(c, p, f);
    double r = f.headR;
    // ears and head
    Rgb skin = p.outfit == Outfit::Robot ? p.top.lighter(0.25) : p.skin;
    // Both branches leave the head's outline as the path for the shared fill below. A robot gets a
    // rounded box and no ears.
    if (p.outfit != Outfit::Robot) {
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, f.cx + s * r * 0.98, f.headY + r * 0.1, r * 0.18, r * 0.22);
            fillOutline(cr, skin, 3, pal::outline);
        }
        ellipse(cr, f.cx, f.headY, r, r * 0.95);
    } else {
        roundRect(cr, f.cx - r, f.headY - r * 0.9, r * 2, r * 1.85, r * 0.35);
    }
    fillOutline(cr, skin, 3, pal::outline);
    if (p.hat == Hat::Hood) {
        ellipse(cr, f.cx, f.headY + r * 0.05, r * 0.85, r * 0.4);
        c.set(p.top.darker(0.1));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_new_path(cr);
        ellipse(cr, f.cx, f.headY, r * 1.08, r * 1.04);
        ellipse(cr, f.cx, f.headY + r * 0.02, r * 0.82, r * 0.38);
        fillOutline(cr, p.top, 3, pal::outline);
        // The fill rule belongs to the shared context; left at even-odd, shapes overlapping within
        // a later path would get holes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    // One shape serves both: the lower part of a circle, cut off by a straight edge about 0.41 r
    // below the head's centre. If both flags are set the beard wins, opaque and in the hair's
    // colour; stubble is darkened skin that lets the face show through.
    if (p.stubble || p.beard) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, f.cx, f.headY + r * 0.15, r * 0.85, M_PI * 0.1, M_PI * 0.9);
        cairo_close_path(cr);
        c.set(p.beard ? p.hairColour : p.skin.darker(0.2), p.beard ? 1.0 : 0.55);
        cairo_fill(cr);
    }
    // Two wrinkles, 0.45 and 0.57 r above the centre. The front hair is painted later and hides
    // them under a cap of hair, whose edge is lower; a bald head shows them.
    if (p.age > 0.5) {
        c.set(p.skin.darker(0.3));
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, f.cx - r * 0.3, f.headY - r * (0.45 + i * 0.12));
            cairo_line_to(cr, f.cx + r * 0.3, f.headY - r * (0.45 + i * 0.12));
        }
        cairo_stroke(cr);
    }
    // A happy face has red cheeks even for a person without blush.
    if (p.blush || face == Face::Happy) {
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, f.cx + s * r * 0.6, f.headY + r * 0.35, r * 0.16, r * 0.09);
            c.set(Rgb(240, 120, 120), 0.55);
            cairo_fill(cr);
        }
    }
    // Covers the face from just below its centre to 0.9 r. The eyes come afterwards, so their
    // lower halves are not cut off.
    if (p.mask) {
        roundRect(cr, f.cx - r * 1.02, f.headY + r * 0.05, r * 2.04, r * 0.85, r * 0.3);
        fillOutline(cr, p.top, 3, pal::outline);
    }
    eyes(c, p, face, f);
    if (!p.mask && !p.beard) mouth(c, p, face, f);
    // A beard gets this plain line as its mouth, whatever the face.
    if (p.beard) {
        cairo_move_to(cr, f.cx - r * 0.2, f.headY + r * 0.55);
        cairo_line_to(cr, f.cx + r * 0.2, f.headY + r * 0.55);
        c.set(pal::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    if (p.moustache) {
        // The two halves go into one path and overlap by 0.04 r in the middle, which stays filled
        // under the winding rule.
        ellipse(cr, f.cx - r * 0.18, f.headY + r * 0.38, r * 0.2, r * 0.08);
        ellipse(cr, f.cx + r * 0.18, f.headY + r * 0.38, r * 0.2, r * 0.08);
        c.set(p.hairColour);
        cairo_fill(cr);
    }
    // A robot gets no front hair, whatever its hair field says.
    if (p.outfit != Outfit::Robot) hairFront(c, p, f);
    hat(c, p, f);
}

// Starts from Person's defaults and sets what differs, so a field left out of a case takes its
// value from the struct. Ids run from 0 to 29; others throw rather than wrap round, as the girls'
// ids do. The record is built anew on every call, so a caller may change its copy.
Person customer(int id) {
    Person p;
    switch (id) {
        case 0:  // construction uncle
            // No accent is set, because the vest's bands have a fixed colour.
            p.skin = {230, 180, 130}; p.hairColour = {60, 40, 30}; p.top = pal::orange; p.hat = Hat::Helmet;
            p.outfit = Outfit::Vest; p.stubble = true; p.build = 1.15; p.age = 0.6; break;
        case 1:  // construction bro
            p.skin = {225, 170, 120}; p.hairColour = {40, 30, 25}; p.top = {90, 120, 90}; p.hat = Hat::Towel;
            p.outfit = Outfit::Tank; p.hair = Hair::Spiky; p.build = 1.1; break;
        case 2:  // elegant adult
            p.hairColour = {50, 40, 40}; p.top = {70, 70, 110}; p.accent = {200, 60, 90}; p.hair = Hair::Slick;
            p.outfit = Outfit::Suit; p.tie = true; break;
        case 3:  // serious adult
            p.hairColour = {30, 30, 35}; p.top = {50, 50, 60}; p.accent = {60, 90, 160}; p.outfit = Outfit::Suit;
            p.tie = true; p.glasses = true; break;
        case 4:  // heavy make-up office lady
            p.hairColour = {150, 90, 50}; p.top = {230, 120, 160}; p.accent = {255, 240, 245}; p.hair = Hair::Long;
            p.outfit = Outfit::Suit; p.lashes = true; p.lipstick = true; p.blush = true; break;
        case 5:  // playboy
            p.hairColour = {240, 200, 90}; p.top = {240, 240, 250}; p.accent = {200, 60, 60}; p.hair = Hair::Spiky;
            p.outfit = Outfit::Coat; p.necklace = true; break;
        case 6:  // high-school boy
            // No accent here either: the uniform's buttons and collar have fixed colours.
            p.hairColour = {30, 30, 40}; p.top = {40, 44, 70}; p.outfit = Outfit::Gakuran; break;
        case 7:  // high-school gyaru
            p.skin = {230, 180, 140}; p.hairColour = {250, 210, 110}; p.top = {250, 250, 250}; p.accent = {50, 60, 120};
            p.hair = Hair::Long; p.outfit = Outfit::Sailor; p.lashes = true; p.blush = true; break;
        case 8:  // middle-aged man
            p.hairColour = {60, 50, 45}; p.top = {120, 170, 110}; p.accent = {255, 255, 255}; p.hair = Hair::Bald;
            p.outfit = Outfit::Polo; p.build = 1.3; p.age = 0.6; p.moustache = true; break;
        case 9:  // middle-aged woman
            p.hairColour = {90, 60, 60}; p.top = {200, 120, 90}; p.accent = {250, 230, 160}; p.hair = Hair::Perm;
            // An age of 0.5 is not above the limit, so she has no wrinkles.
            p.outfit = Outfit::Apron; p.build = 1.2; p.age = 0.5; p.lipstick = true; break;
        case 10:  // old man
            p.skin = {245, 210, 180}; p.hairColour = {230, 230, 230}; p.top = {140, 100, 70}; p.accent = {200, 170, 120};
            // Bald with an age above 0.5 gives pale tufts at the sides, and the beard takes the
            // mouth's place.
            p.hair = Hair::Bald; p.outfit = Outfit::Cardigan; p.beard = true; p.age = 1.0; break;
        case 11:  // old woman
            p.skin = {245, 215, 190}; p.hairColour = {235, 235, 240}; p.top = {150, 110, 160}; p.accent = {230, 200, 120};
            p.hair = Hair::Bun; p.outfit = Outfit::Kimono; p.age = 1.0; p.glasses = true; break;
        case 12:  // university student
            p.hairColour = {80, 60, 50}; p.top = {110, 160, 200}; p.hair = Hair::Short; p.outfit = Outfit::Hoodie;
            p.glasses = true; break;
        case 13:  // young office worker
            p.hairColour = {50, 35, 30}; p.top = {60, 100, 170}; p.accent = {230, 180, 60}; p.outfit = Outfit::Suit;
            p.tie = true; break;
        case 14:  // tourist
            p.skin = {250, 215, 190}; p.hairColour = {210, 160, 90}; p.top = {70, 180, 190}; p.accent = {250, 220, 80};
            p.hat = Hat::Cap; p.outfit = Outfit::Hawaiian; p.glasses = true; break;
        case 15:  // chef
            p.hairColour = {60, 40, 30}; p.top = pal::white; p.accent = {230, 230, 235}; p.hat = Hat::ChefHat;
            p.outfit = Outfit::ChefCoat; p.moustache = true; break;
        case 16:  // delivery rider
            p.hairColour = {40, 30, 25}; p.top = pal::red; p.accent = pal::yellow; p.hat = Hat::Cap;
            p.outfit = Outfit::Jacket; break;
        case 17:  // athlete
            p.skin = {235, 190, 150}; p.hairColour = {30, 30, 30}; p.top = {50, 130, 220}; p.accent = pal::white;
            // The spikes stick out above the headband, which covers just a strip of the forehead.
            p.hat = Hat::Headband; p.outfit = Outfit::Track; p.hair = Hair::Spiky; p.build = 1.1; break;
        case 18:  // schoolchild
            p.hairColour = {40, 30, 25}; p.top = {240, 160, 60}; p.accent = pal::red; p.hat = Hat::YellowHat;
            // The small build makes the child narrow, but not shorter than the adults.
            p.outfit = Outfit::Polo; p.blush = true; p.build = 0.85; break;
        case 19:  // idol fan
            p.hairColour = {40, 30, 30}; p.top = {250, 120, 170}; p.accent = pal::red; p.hat = Hat::Headband;
            // The sign needs the headband to be seen. signEn is left out, so both languages show
            // the same word.
            p.outfit = Outfit::Happi; p.glasses = true; p.sign = "LOVE"; break;
        case 20:  // idol (rare)
            p.hairColour = {250, 150, 190}; p.top = {255, 110, 170}; p.accent = pal::white; p.hair = Hair::Pigtails;
            p.outfit = Outfit::Dress; p.lashes = true; p.blush = true; break;
        case 21:  // ninja (rare)
            p.hairColour = {30, 30, 40}; p.top = {45, 45, 70}; p.accent = pal::red; p.hat = Hat::Hood;
            // Hair::None makes hairBack and hairFront paint nothing.
            p.outfit = Outfit::Ninja; p.mask = true; p.hair = Hair::None; break;
        case 22:  // sumo wrestler (rare)
            // No top colour is given: this outfit paints torso and arms in the skin's colour and
            // the belt in the accent's.
            p.skin = {250, 205, 170}; p.hairColour = {20, 20, 30}; p.accent = {120, 60, 150}; p.hair = Hair::Topknot;
            p.outfit = Outfit::Sumo; p.build = 1.6; break;
        case 23:  // robot (rare)
            // Skin is left alone, since head, hands and legs of a robot are shades of the top's
            // colour.
            p.top = {150, 170, 190}; p.accent = {80, 100, 130}; p.hair = Hair::None; p.hat = Hat::Antenna;
            p.outfit = Outfit::Robot; break;
        case 24:  // doctor
            p.hairColour = {70, 50, 40}; p.top = pal::white; p.accent = {120, 200, 190}; p.outfit = Outfit::Coat;
            p.glasses = true; break;
        case 25:  // police officer
            p.hairColour = {40, 30, 25}; p.top = {40, 60, 120}; p.accent = pal::navy; p.hat = Hat::Cap;
            p.outfit = Outfit::Suit; p.tie = true; break;
        case 26:  // painter
            p.hairColour = {120, 70, 40}; p.top = {230, 200, 140}; p.accent = pal::red; p.hat = Hat::Beret;
            p.outfit = Outfit::Apron; p.moustache = true; break;
        case 27:  // rock singer
            p.hairColour = {200, 40, 60}; p.top = {40, 40, 45}; p.accent = {200, 200, 210}; p.hair = Hair::Spiky;
            p.outfit = Outfit::Jacket; p.necklace = true; break;
        case 28:  // monk
            p.skin = {240, 200, 160}; p.top = {230, 150, 60}; p.accent = {170, 90, 40}; p.hair = Hair::Bald;
            p.outfit = Outfit::Kimono; break;
        case 29:  // prince
            p.hairColour = {250, 220, 120}; p.top = {70, 90, 190}; p.accent = pal::gold; p.hat = Hat::Crown;
            p.outfit = Outfit::Coat; break;
        default:
            throw std::out_of_range("customer id");
    }
    return p;
}

// Finds a person by exact name. Names of the form mobNN borrow a customer, so "mob07" gives
// customer 7. Unknown names throw with the name in the message.
Person storyCast(const std::string& name) {
    if (name == "manager") {
        Person p;
        p.hairColour = {60, 50, 45}; p.top = pal::red; p.accent = pal::white; p.hat = Hat::Bandana;
        p.outfit = Outfit::Apron; p.moustache = true; p.build = 1.25; p.age = 0.6;
        return p;
    }
    if (name == "hero") {
        Person p;
        p.hairColour = {50, 35, 25}; p.top = pal::orange; p.accent = pal::white; p.hair = Hair::Short;
        p.hat = Hat::Cap; p.outfit = Outfit::Apron;
        return p;
    }
    if (name == "robber") {
        Person p;
        p.hairColour = {30, 30, 30}; p.top = {60, 60, 70}; p.accent = {240, 240, 240}; p.hat = Hat::Hood;
        p.hair = Hair::None; p.outfit = Outfit::Jacket; p.mask = true; p.build = 1.1;
        return p;
    }
    if (name == "striker") {
        Person p;
        p.hairColour = {70, 45, 30}; p.top = pal::orange; p.accent = pal::red; p.hat = Hat::Headband;
        // Text for both languages, painted on the headband by hat.
        p.outfit = Outfit::Apron; p.sign = "罢工"; p.signEn = "STRIKE";
        return p;
    }
    // Five characters leave two after the prefix, so "mob7" is refused below. "mob30" gets through
    // but makes customer throw, and letters in place of digits make stoi throw
    // std::invalid_argument.
    if (name.size() == 5 && name.rfind("mob", 0) == 0) return customer(std::stoi(name.substr(3)));
    throw std::out_of_range("story cast " + name);
}

}  // namespace assetgen
