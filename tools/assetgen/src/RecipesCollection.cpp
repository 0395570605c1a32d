// Customers and the history screen's pictures.
#include <cmath>

#include "Palette.h"
#include "People.h"
#include "Recipes.h"
#include "Scenes.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// The range is inclusive: ids 20, 21, 22 and 23 are rare. Only mobPicture asks; listIcon draws no
// mark of rarity, as the frame for rare customers is a picture of its own.
bool isRare(int id) { return id >= 20 && id <= 23; }

void rareGlow(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // The radius of 0.6 w is larger than half the width, so some glow is left at the side edges:
    // there the fade is 0.5 / 0.6 = 83 % done and alpha is about 0.13. Beyond the radius the end
    // stop's alpha of 0 applies, so painting the whole picture adds nothing there.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.35, 0, w / 2, h * 0.35, w * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the source pattern, so this gives up only ours.
    cairo_pattern_destroy(p);
}

// The order matters: the glow goes behind the figure, and the question mark comes after the
// recolouring so that it keeps its white and ink. A secret picture gets neither glow nor sparkles,
// so nothing added here marks a hidden customer as rare.
void mobPicture(const Canvas& c, int id, bool secret) {
    if (isRare(id) && !secret) rareGlow(c);
    drawPerson(c, customer(id), Face::Neutral, 0, 0, c.width(), c.height());
    if (secret) {
        c.recolour(pal::silhouette);
        title(c, c.tr("？", "?"), c.width() / 2, c.height() * 0.26, c.height() * 0.2, pal::white, pal::ink);
    } else if (isRare(id)) {
        sparkle(c, c.width() * 0.15, c.height() * 0.12, 12, pal::yellow);
        sparkle(c, c.width() * 0.85, c.height() * 0.3, 9, pal::yellow);
    }
}

// Works from the width alone, so the icon is taken to be square.
void listIcon(const Canvas& c, int id, bool secret) {
    cairo_t* cr = c.cr();
    double w = c.width();
    roundRect(cr, 4, 4, w - 8, w - 8, 18);
    fillOutline(cr, secret ? pal::greyLight : Rgb(255, 240, 215), 3, pal::outline);
    cairo_save(cr);
    // The clip lies 2 points inside the card's path, which keeps the figure off the border.
    roundRect(cr, 6, 6, w - 12, w - 12, 16);
    cairo_clip(cr);
    // The figure has a canvas of its own so that the recolouring for a secret entry leaves the
    // card on c alone.
    Canvas person(180, 260);
    drawPerson(person, customer(id), Face::Neutral, 0, 0, 180, 260);
    if (secret) person.recolour(pal::silhouette);
    cairo_translate(cr, w / 2, 6);
    // The figure becomes 1.35 w tall and the clip cuts off its lower part. With w = 100 the scale
    // is 0.52: the figure is 135 tall, starts at row 6 and shows down to row 94.
    double s = (w * 1.35) / 260.0;
    cairo_scale(cr, s, s);
    // The offset is in the figure's own units, as the scale is already set: -90 is half of 180 and
    // centres it on w / 2.
    cairo_set_source_surface(cr, person.surface(), -90, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    if (secret) title(c, c.tr("？", "?"), w / 2, w / 2, w * 0.4, pal::white, pal::ink);
    TextStyle t;
    t.size = 14;
    t.outline = 2;
    c.text(std::to_string(id + 1), 22, w - 20, t);
}

void shopThumb(const Canvas& c, bool interior, int id) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_save(cr);
    roundRect(cr, 4, 4, w - 8, h - 8, 14);
    cairo_clip(cr);
    if (!interior) {
        drawSky(c, Sky::Day, 0, 0, w, h * 2.2);
        cairo_save(cr);
        // The street is laid out 640 units wide, so heights passed to it are multiplied by 640 / w
        // to cancel this scale. For a 160 by 120 picture, 0.75 h becomes 360 units and lands on
        // row 90; the extra 10 units carry the bottom past the edge.
        cairo_scale(cr, w / 640.0, w / 640.0);
        drawStreet(c, id, 640, h * 0.75 * 640.0 / w, h * 640.0 / w + 10);
        cairo_restore(cr);
    } else {
        Canvas room(640, 420, c.lang());
        drawInterior(room, id, false);
        c.takeTextsOf(room);
        // Width and height scale separately, so the room fills the picture even when its
        // proportions differ from 640 by 420.
        cairo_scale(cr, w / 640.0, h / 420.0);
        cairo_set_source_surface(cr, room.surface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    // Stroked after the clip is gone; under it, the outer half of the 4 point line would be cut
    // away.
    roundRect(cr, 4, 4, w - 8, h - 8, 14);
    c.set(pal::outline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

struct Words {
    const char* zh;
    const char* en;
};
const Words kSceneryNames[3] = {{"小镇街角", "Quiet Corner"}, {"热闹商店街", "High Street"}, {"繁华都市", "Big City"}};
const Words kInteriorNames[2] = {{"小小食堂", "Tiny Diner"}, {"宽敞大店", "Grand Hall"}};

}  // namespace

void addCollectionRecipes(Recipes& r) {
    // The optional second group acts as the flag: mob_21_secret.png gives id 21 and secret.
    r.add(R"(mob/mob_(\d\d)(_secret)?\.png)", [](const Canvas& c, const Match& m) {
        mobPicture(c, m.number(1), m.groups[2].matched);
    });
    r.add(R"(history/collection_mob_listicon_(\d\d)(_s)?\.png)", [](const Canvas& c, const Match& m) {
        listIcon(c, m.number(1), m.groups[2].matched);
    });
    // Only an outline on the same rounded square as listIcon's card, with the middle left open.
    r.add(R"(history/collection_mob_listicon_r\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width();
        roundRect(cr, 4, 4, w - 8, w - 8, 18);
        c.set(pal::gold);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        ribbon(c, w * 0.3, 2, w * 0.7 - 2, 26, pal::red);
        TextStyle t;
        t.size = 16;
        t.outline = 1.5;
        c.text(c.tr("稀有", "RARE"), w * 0.67, 15, t);
        sparkle(c, w - 16, w - 16, 12, pal::yellow);
    });
    r.add(R"(history/collection_mob_listicon_lock\.png)", [](const Canvas& c, const Match&) {
        cairo_t* cr = c.cr();
        double w = c.width();
        roundRect(cr, 4, 4, w - 8, w - 8, 18);
        c.set(pal::ink, 0.55);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        // With y pointing down, this sweep runs over the top. Its ends stand at 0.42 w, the upper
        // edge of the lock's body, which is drawn afterwards and covers them.
        cairo_arc(cr, w / 2, w * 0.42, w * 0.14, M_PI, 2 * M_PI);
        c.set(pal::greyLight);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        roundRect(cr, w * 0.3, w * 0.42, w * 0.4, w * 0.3, 6);
        fillOutline(cr, pal::gold, 3, pal::outline);
    });
    // The number only has to match; the same button is drawn for each one.
    r.add(R"(history/collection_mob_ad_mob_(\d\d)\.png)", [](const Canvas& c, const Match&) {
        double w = c.width(), h = c.height();
        button(c, 0, 0, w, h, pal::blue, c.tr("合作店铺 去看看 ▶", "Partner shops ▶"), 20);
    });
    // The section caption and its count stand at the bar's lower edge and below it: the ribbon
    // runs across the picture's top, the lower band stays clear for the text.
    r.add(R"(history/collection_titlebar\.png)", [](const Canvas& c, const Match&) {
        ribbon(c, 2, 2, c.width() - 4, 18, pal::red);
    });
    // The strip stands 40 points down into the page's scroll view: its lowest 40 rows stay
    // clear so no list row is hidden under it. The tab titles are white labels reaching near
    // the picture's top: the tabs rise to it, and the selected one is a deeper orange.
    r.add(R"(history/collection_tab_(\d)\.png)", [](const Canvas& c, const Match& m) {
        cairo_t* cr = c.cr();
        const double w = c.width(), bottom = c.height() - 40, band = 18;
        const double centres[3] = {128, 288, 428};
        const int sel = m.number(1);
        // Drawing order gives the overlap: the other tabs first, the red band over their feet,
        // then the selected tab over the band.
        for (int i = 0; i < 3; ++i) {
            if (i == sel) continue;
            roundRect(cr, centres[i] - 70, 4, 140, bottom - 8, 16);
            fillOutline(cr, pal::woodDark, 3, pal::outline);
        }
        cairo_rectangle(cr, 1.5, bottom - band, w - 3, band - 1.5);
        fillOutline(cr, pal::red, 3, pal::outline);
        const Rgb selected(222, 104, 24);
        roundRect(cr, centres[sel] - 76, 2, 152, bottom - 6, 16);
        fillOutline(cr, selected, 4, pal::outline);
        // Squares off the selected tab's rounded foot so it merges with the band. For a height of
        // 100, bottom is 60: the band starts at row 42, the tab ends at 56 and this patch covers
        // rows 28 to 54, inside the tab's side outlines.
        cairo_rectangle(cr, centres[sel] - 74, bottom - band - 14, 148, band + 8);
        c.set(selected);
        cairo_fill(cr);
    });
    r.add(R"(history/collection_(next|back)\.png)", [](const Canvas& c, const Match& m) {
        cairo_t* cr = c.cr();
        double w = c.width(), h = c.height();
        bool next = m.text(1) == "next";
        if (next) {
            cairo_move_to(cr, 6, 6);
            cairo_line_to(cr, w - 6, h / 2);
            cairo_line_to(cr, 6, h - 6);
        } else {
            cairo_move_to(cr, w - 6, 6);
            cairo_line_to(cr, 6, h / 2);
            cairo_line_to(cr, w - 6, h - 6);
        }
        cairo_close_path(cr);
        fillOutline(cr, pal::orange, 4, pal::white);
    });
    r.add(R"(history/collection_shop_icon_(\d)\.png)", [](const Canvas& c, const Match& m) {
        shopThumb(c, false, m.number(1));
    });
    r.add(R"(history/collection_shop_icon_i_(\d)\.png)", [](const Canvas& c, const Match& m) {
        shopThumb(c, true, m.number(1));
    });
    r.add(R"(history/collection_shop_listicon_(in_)?(\d)\.png)", [](const Canvas& c, const Match& m) {
        bool interior = m.groups[1].matched;
        int id = m.number(2);
        double w = c.width(), h = c.height();
        panel(c, 2, 2, w - 4, h - 4, 14, interior ? pal::teal : pal::orange);
        // The remainder keeps a digit inside the name table, so names repeat while the printed
        // number goes on: in_3 gives "Grand Hall" with "Room 4".
        const Words& name = interior ? kInteriorNames[id % 2] : kSceneryNames[id % 3];
        title(c, c.tr(name.zh, name.en), w * 0.55, h / 2 - 3, 26);
        TextStyle t;
        t.size = 18;
        t.outline = 2;
        c.text((interior ? c.tr("装修 ", "Room ") : c.tr("选址 ", "Site ")) + std::to_string(id + 1), 60, h / 2 - 3, t);
    });
    r.add(R"(history/collection_shop_listicon_lock\.png)", [](const Canvas& c, const Match&) {
        double w = c.width(), h = c.height();
        // Same panel shape and text row as the named entries, so locked and open rows line up.
        panel(c, 2, 2, w - 4, h - 4, 14, pal::grey);
        title(c, c.tr("？？？？", "????"), w / 2, h / 2 - 3, 28, pal::greyLight, pal::ink);
    });
}

}  // namespace assetgen
