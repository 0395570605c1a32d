/*
 * Draws two kinds of overview picture on cairo canvases and hands the PNG bytes to writeIfChanged.
 * The contact sheet filters the manifest entries, splits them into pages and fits one thumbnail
 * with its label into each grid cell; pictures are read back from the pack as PNG files, while
 * frames are drawn afresh by their recipe. The shop preview stacks pack pictures in a fixed
 * back-to-front order, so the order of its calls decides what covers what. The two share no state
 * and can run in either order, but both need the pack's PNG files on disk first.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "Canvas.h"
#include "Files.h"
#include "Palette.h"
#include "Recipes.h"

namespace assetgen {

namespace {
// Sizes are in pixels. A cell is kCell wide and kCell + 24 high, the extra 24 leaving room for the
// label, so a page is 40 * 2 + 7 * 170 = 1270 wide and 40 + 70 + 8 * 194 = 1662 high.
constexpr int kCols = 7, kRows = 8, kCell = 170, kThumb = 140, kMargin = 40, kHeader = 70;

// Backs a thumbnail with two greys so that its transparent parts show up. Squares are 10 pixels
// wide and cut short at the right and bottom edges, so a width or height that is no multiple of 10
// still stays inside the rectangle.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            cairo_rectangle(cr, x + i * 10, y + j * 10, std::min(10.0, w - i * 10), std::min(10.0, h - j * 10));
            double v = (i + j) % 2 ? 0.82 : 0.94;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_fill(cr);
        }
}
}  // namespace

// Keeps pointers into `entries` rather than copies, which holds because the vector outlives the
// call. An entry that can't be loaded or drawn still takes its cell, marked "missing", so one bad
// picture neither stops the run nor shifts the others.
int writeContactSheets(const std::vector<Entry>& entries, const std::string& packDir, const std::string& outDir,
                       Lang lang) {
    const bool english = lang == Lang::En;
    const std::string resDir = english ? packDir + "/en" : packDir;
    std::vector<const Entry*> pics;
    for (const Entry& e : entries)
        if ((e.kind == "picture" || e.kind == "frame") && (e.words || !english)) pics.push_back(&e);
    int perPage = kCols * kRows;
    // Rounds up: 56 pictures give (56 + 55) / 56 = 1 page and 57 give 2. With no pictures the
    // result is 0, so the folder is created but no page is written.
    int pages = static_cast<int>((pics.size() + perPage - 1) / perPage);
    std::filesystem::create_directories(outDir);
    for (int p = 0; p < pages; ++p) {
        Canvas page(kMargin * 2 + kCols * kCell, kMargin + kHeader + kRows * (kCell + 24));
        cairo_t* cr = page.cr();
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        TextStyle head;
        head.size = 26;
        head.colour = pal::ink;
        head.align = Align::Left;
        page.text(std::string(english ? "Beef Bowl Days pictures with words, in English  " : "Beef Bowl Days resource pack  ") +
                      std::to_string(p + 1) + "/" + std::to_string(pages), kMargin,
                  kMargin + 10, head);
        for (int k = 0; k < perPage; ++k) {
            size_t idx = static_cast<size_t>(p) * perPage + k;
            // Only the last page can run out early; its remaining cells stay white.
            if (idx >= pics.size()) break;
            const Entry& e = *pics[idx];
            double x = kMargin + (k % kCols) * kCell, y = kMargin + kHeader + (k / kCols) * (kCell + 24);
            checker(cr, x + 5, y, kThumb + 10, kThumb + 10);
            cairo_surface_t* img = nullptr;
            // Owns a frame's canvas until the end of this cell, because `src` below only borrows
            // its surface.
            std::unique_ptr<Canvas> drawn;
            if (e.kind == "picture") {
                img = cairo_image_surface_create_from_png((resDir + "/" + e.path).c_str());
                // On failure cairo returns an error surface, not null, so the status has to be
                // asked. That surface is released here and `img` cleared, which sends the cell to
                // the "missing" branch.
                if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
                    cairo_surface_destroy(img);
                    img = nullptr;
                }
            } else {
                Match m;
                // A frame is drawn at its manifest size with the match that find was given, so it
                // doesn't depend on a picture file. With no recipe, `drawn` stays empty and the
                // cell reads "missing".
                if (const Recipe* r = allRecipes().find(e.path, m)) {
                    drawn = std::make_unique<Canvas>(e.width, e.height, lang);
                    r->draw(*drawn, m);
                }
            }
            cairo_surface_t* src = img ? img : drawn ? drawn->surface() : nullptr;
            if (src) {
                double iw = cairo_image_surface_get_width(src), ih = cairo_image_surface_get_height(src);
                // The smaller ratio keeps the proportions and fits both sides. A 280 by 70 picture
                // gets min(0.5, 2) = 0.5, so it becomes 140 by 35 and the translate below moves it
                // down by (140 - 35) / 2 = 52.5 to centre it. Pictures smaller than the thumbnail
                // are enlarged.
                double s = std::min(kThumb / iw, kThumb / ih);
                cairo_save(cr);
                cairo_translate(cr, x + 10 + (kThumb - iw * s) / 2, y + 5 + (kThumb - ih * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, src, 0, 0);
                // The filter belongs to the source pattern, so it must be set after
                // cairo_set_source_surface, which installs a new one.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            } else {
                TextStyle miss;
                miss.size = 18;
                miss.colour = pal::red;
                page.text("missing", x + 10 + kThumb / 2, y + kThumb / 2, miss);
            }
            // Only a loaded PNG is released by hand, and only once it has been painted; the
            // unique_ptr frees a drawn frame.
            if (img) cairo_surface_destroy(img);
            TextStyle t;
            t.size = 11;
            t.bold = false;
            t.colour = pal::ink;
            t.maxWidth = kCell - 6;
            std::string label = (e.kind == "frame" ? "[sheet] " : "") + e.path;
            page.text(label, x + kCell / 2.0, y + kThumb + 24, t);
        }
        char name[64];
        std::snprintf(name, sizeof name, "/contact_%02d.png", p + 1);
        writeIfChanged(outDir + name, page.png());
    }
    std::cout << "contact sheet: " << pages << " pages in " << outDir << "\n";
    return pages;
}

}  // namespace assetgen

namespace assetgen {

namespace {
// Places a picture like the engine does: position in design points (y up), anchor normalised.
void place(cairo_t* cr, const std::string& file, double x, double y, double ax, double ay, double sx = 1,
           double sy = 1) {
    // A picture that fails to load is left out without a message, and its error surface is
    // destroyed like a good one.
    cairo_surface_t* img = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
        double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        cairo_save(cr);
        // Moving to the anchor point before scaling keeps that point fixed at any scale. Cairo's y
        // runs down, hence 1136 - y and 1 - ay: anchor (0, 1) puts the picture's top left corner
        // on the point, and (0.5, 0) puts the middle of its bottom edge there.
        cairo_translate(cr, x, 1136 - y);
        cairo_scale(cr, sx, sy);
        cairo_set_source_surface(cr, img, -ax * w, -(1 - ay) * h);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(img);
}
}  // namespace

// Paints from the back of the scene to the front on a 640 by 1136 canvas. Heights written as 1136
// - n are distances from the top turned into the upward y that place expects; the bare
// cairo_rectangle calls use cairo's downward y instead.
void writeShopPreview(const std::string& res, const std::string& out, int interior, int scenery, bool full) {
    Canvas c(640, 1136);
    cairo_t* cr = c.cr();
    auto f = [&](const std::string& n) { return res + "/" + n; };
    place(cr, f("main_bg/main_bg_d.png"), 0, 1136, 0, 1);
    place(cr, f("main_bg/main_bg_" + std::to_string(scenery) + ".png"), 0, 1136, 0, 1);
    // `full` counts as 0 or 1, so the two halves either meet at their usual place or slide 110
    // points apart. The figure after them appears only when they are apart, and the interior
    // painted next covers its overlap with all three.
    place(cr, f("main_bg/main_interior_0_l.png"), -110 * full, 1136, 0, 1);
    place(cr, f("main_bg/main_interior_0_r.png"), 110 * full, 1136, 0, 1);
    if (full) place(cr, f("mob/mob_14.png"), 320, 780, 0.5, 0, 0.5, 0.5);
    place(cr, f("main_bg/main_interior_" + std::to_string(interior) + ".png"), 0, 1136, 0, 1);
    // Each seat is x, y and scale. The rows run from the far one (y 768, scale .55) to the near
    // one (y 438, scale .91), so a higher index is never further back.
    const double seats[20][3] = {{120, 768, .55}, {220, 768, .55}, {320, 768, .55}, {420, 768, .55}, {520, 768, .55},
                                 {62, 658, .67},  {163, 658, .67}, {264, 658, .67}, {467, 658, .67}, {366, 658, .67},
                                 {568, 658, .67}, {100, 548, .79}, {240, 548, .79}, {380, 548, .79}, {520, 548, .79},
                                 {82, 438, .91},  {203, 438, .91}, {325, 438, .91}, {437, 438, .91}, {548, 438, .91}};
    // The order in which seats fill up. With 10 guests the first ten numbers are taken, which are
    // seats 8 and 11 to 19.
    const int order[20] = {17, 16, 18, 15, 19, 13, 12, 14, 11, 8, 7, 6, 9, 5, 10, 2, 3, 1, 4, 0};
    int m = interior == 1 ? 20 : 10;
    std::vector<int> seated(order, order + m);
    // Back to index order before painting, so that guests in nearer rows cover those behind them.
    std::sort(seated.begin(), seated.end());
    for (int k : seated) {
        char name[32];
        // 7 and 24 share no factor, so the 20 seats get 20 different pictures; seat 17, for
        // example, gives 119 % 24 = 23.
        std::snprintf(name, sizeof name, "mob/mob_%02d.png", (k * 7) % 24);
        place(cr, f(name), seats[k][0], seats[k][1], 0.5, 0, seats[k][2], seats[k][2]);
    }
    std::string id = std::to_string(interior);
    place(cr, f("main_bg/main_counter_" + id + ".png"), 0, 1136 - 525, 0, 1, 1, 0.7);
    place(cr, f("main_bg/main_counter_" + id + "_m.png"), 608, 1136 - 415, 1, 1, 1, 0.9);
    place(cr, f("main/main_norma_title.png"), 444 + 38, 1136 - 561 - 17, 0.5, 0.5);
    place(cr, f("main/main_norma_bar_0.png"), 444, 1136 - 561, 0, 1);
    place(cr, f("main/main_norma_bar_1.png"), 444 + 77, 1136 - 561 - 3, 0, 1);
    place(cr, f("main/main_norma_reward.png"), 340, 1136 - 601, 0.5, 0.5);
    place(cr, f("main/main_iconbadge.png"), 388, 1136 - 584, 0.5, 0.5);
    place(cr, f("main/main_girl_icon_00.png"), 230, 1136 - 601, 0.5, 0.5);
    cairo_rectangle(cr, 0, 1136 - 1131, 640, 100);
    cairo_set_source_rgba(cr, 0, 0, 0, 150 / 255.0);
    cairo_fill(cr);
    place(cr, f("common/daily_prop_0.png"), 80, 1136 - 75, 0.5, 0.5);
    place(cr, f("main_bg/main_time_bg.png"), 613, 1136 - 85, 1, 1);
    place(cr, f("main_bg/main_time_0.png"), 613 - 170, 1136 - 85 - 64, 0, 0);
    // the closed menu panel and the footer
    cairo_rectangle(cr, 0, 1136 - 472, 640, 472);
    cairo_set_source_rgba(cr, 0, 0, 0, 150 / 255.0);
    cairo_fill(cr);
    place(cr, f("menu/main_area_close_bg.png"), 0, 477, 0, 0.5);
    place(cr, f("menu/main_area_open.png"), 0, 472 + 96 - 7, 0, 1);
    // Three rows, 135 points apart, with their tops at 462, 327 and 192. The first shows its dish
    // in stock, the others are covered.
    for (int i = 0; i < 3; ++i) {
        double t = 472 - i * 135 - 10 + 135 * 0;
        double top = 472 - 10 - i * 135;
        (void)t;
        place(cr, f("area/main_area_bg_" + id + ".png"), 320, top, 0.5, 1);
        char dish[48];
        std::snprintf(dish, sizeof dish, "area/main_area_menu_m_%02d.png", i);
        place(cr, f(dish), 631, top, 1, 1);
        place(cr, f("area/main_area_bg.png"), 320, top, 0.5, 1);
        if (i == 0) {
            for (int u = 0; u < 12; ++u) {
                // Seven full-size dishes run leftwards from x offset 100 to -260, then five at
                // 0.85 run from 130 to -110, 20 points higher.
                double x = u < 7 ? 100 - 60 * u : 130 - 60 * (u - 7), y = u < 7 ? 35 : 55, s = u < 7 ? 1.0 : 0.85;
                place(cr, f("area/main_area_menu_s_00.png"), 320 + x, top - 135 + y, 0.5, 0.5, s, s);
            }
            place(cr, f("area/main_area_menu_plus.png"), 640 - 87, top - 65, 0.5, 0.5);
        } else {
            place(cr, f("area/main_area_secret_2.png"), 320, top - 67, 0.5, 0.5);
            for (int k = 0; k < 7; ++k) place(cr, f("area/main_area_secret_0.png"), 320, top - 22 - 16 * k, 0.5, 0.5);
            place(cr, f("area/main_area_secret_1.png"), 320, top - 67, 0.5, 0.5);
        }
    }
    // Painted after the rows, so the footer covers them where they overlap. Its five slots are 128
    // points apart, which fills the 640 width.
    place(cr, f("menu/main_footer_bg.png"), 320, 0, 0.5, 0);
    const char* slots[5] = {"menu/main_footer_item_1.png", "menu/main_footer_history_1.png",
                            "menu/main_footer_sara_0.png", "menu/main_footer_meisai_1.png", "menu/main_footer_set_1.png"};
    for (int k = 0; k < 5; ++k) place(cr, f(slots[k]), k * 128, 140, 0, 1);
    place(cr, f("menu/main_footer_sara_bar0.png"), 256 + 5, 160, 0, 1);
    place(cr, f("menu/main_footer_sara_bar1.png"), 256 + 5, 160, 0, 1);
    place(cr, f("main/main_iconbadge.png"), 120, 170, 0.5, 0.5);
    writeIfChanged(out, c.png());
}

}  // namespace assetgen
