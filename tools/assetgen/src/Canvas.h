// A cairo image surface with the helpers every recipe uses: colours, rounded shapes,
// text through pango, and PNG output.
#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    double r, g, b;
    constexpr Rgb(int rr, int gg, int bb) : r(rr / 255.0), g(gg / 255.0), b(bb / 255.0) {}
    constexpr Rgb() : r(0), g(0), b(0) {}
    Rgb mix(const Rgb& o, double t) const;
    Rgb darker(double t = 0.25) const;
    Rgb lighter(double t = 0.25) const;
    bool operator==(const Rgb&) const = default;
};

enum class Align { Left, Center, Right };

// The language a picture's words are drawn in: the game's own Chinese, or English.
enum class Lang { Zh, En };

struct TextStyle {
    double size = 24;
    Rgb colour{255, 255, 255};
    Align align = Align::Center;
    bool bold = true;
    double outline = 0;          // width in pixels; 0 = none
    Rgb outlineColour{90, 52, 32};
    double maxWidth = 0;         // wrap width; 0 = one line
    double alpha = 1.0;
    const char* family = "WenQuanYi Micro Hei";  // Latin punctuation reads better in a Latin face
};

class Canvas {
public:
    Canvas(int width, int height, Lang lang = Lang::Zh);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Lang lang() const { return lang_; }
    // The words in the picture's language. The English is written for the picture, not word for
    // word, and shorter where the Chinese fills its space.
    std::string tr(const char* zh, const char* en) const { return lang_ == Lang::En ? en : zh; }
    // Every text drawn so far, in order: what makes a picture one with words.
    const std::vector<std::string>& drawnTexts() const { return drawn_; }
    // A picture drawn apart and painted into this one: its words count as this one's.
    void takeTextsOf(const Canvas& part) const { drawn_.insert(drawn_.end(), part.drawn_.begin(), part.drawn_.end()); }

    void set(const Rgb& c, double alpha = 1.0) const;
    // Text centred (or aligned) on x, vertically centred on y. Returns the laid-out size.
    std::pair<double, double> text(const std::string& utf8, double x, double y, const TextStyle& style) const;
    std::pair<double, double> measure(const std::string& utf8, const TextStyle& style) const;

    // Straight RGBA rows from the top (cairo keeps premultiplied ARGB inside).
    std::vector<uint8_t> rgba() const;
    std::vector<uint8_t> png() const;

    // Every opaque pixel takes the colour c, keeping its alpha: used for silhouettes.
    void recolour(const Rgb& c) const;
    // Pixels outside the ellipse become transparent: used for face overlays.
    void keepEllipse(double cx, double cy, double rx, double ry) const;

private:
    int width_, height_;
    Lang lang_;
    mutable std::vector<std::string> drawn_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Shape helpers on a cairo context; they build paths, callers fill or stroke.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Fill the current path with `fill`, then stroke it with the soft outline colour.
void fillOutline(cairo_t* cr, const Rgb& fill, double lineWidth, const Rgb& line, double alpha = 1.0);
void linearFill(cairo_t* cr, double x0, double y0, const Rgb& c0, double x1, double y1, const Rgb& c1);

}  // namespace assetgen
