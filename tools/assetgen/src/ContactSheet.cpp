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
constexpr int kCols = 7, kRows = 8, kCell = 170, kThumb = 140, kMargin = 40, kHeader = 70;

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

int writeContactSheets(const std::vector<Entry>& entries, const std::string& resDir, const std::string& outDir) {
    std::vector<const Entry*> pics;
    for (const Entry& e : entries)
        if (e.kind == "picture" || e.kind == "frame") pics.push_back(&e);
    int perPage = kCols * kRows;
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
        page.text("Beef Bowl Days resource pack  " + std::to_string(p + 1) + "/" + std::to_string(pages), kMargin,
                  kMargin + 10, head);
        for (int k = 0; k < perPage; ++k) {
            size_t idx = static_cast<size_t>(p) * perPage + k;
            if (idx >= pics.size()) break;
            const Entry& e = *pics[idx];
            double x = kMargin + (k % kCols) * kCell, y = kMargin + kHeader + (k / kCols) * (kCell + 24);
            checker(cr, x + 5, y, kThumb + 10, kThumb + 10);
            cairo_surface_t* img = nullptr;
            std::unique_ptr<Canvas> drawn;
            if (e.kind == "picture") {
                img = cairo_image_surface_create_from_png((resDir + "/" + e.path).c_str());
                if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
                    cairo_surface_destroy(img);
                    img = nullptr;
                }
            } else {
                Match m;
                if (const Recipe* r = allRecipes().find(e.path, m)) {
                    drawn = std::make_unique<Canvas>(e.width, e.height);
                    r->draw(*drawn, m);
                }
            }
            cairo_surface_t* src = img ? img : drawn ? drawn->surface() : nullptr;
            if (src) {
                double iw = cairo_image_surface_get_width(src), ih = cairo_image_surface_get_height(src);
                double s = std::min(kThumb / iw, kThumb / ih);
                cairo_save(cr);
                cairo_translate(cr, x + 10 + (kThumb - iw * s) / 2, y + 5 + (kThumb - ih * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, src, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            } else {
                TextStyle miss;
                miss.size = 18;
                miss.colour = pal::red;
                page.text("missing", x + 10 + kThumb / 2, y + kThumb / 2, miss);
            }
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
