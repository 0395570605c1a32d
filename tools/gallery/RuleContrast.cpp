// Text against the pixels behind it: WCAG contrast of at least 4.5:1, 3:1 for text of size
// 40 and up. An outline is part of the text: each ink point is measured in the colour drawn
// there, fill or outline, so a thick outline carries the text and a hairline does not. The
// median over the text's visible ink decides.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Screen.h"

namespace {

double channel(double c) {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }

double ratio(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

std::string hex(double r, double g, double b) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", int(r), int(g), int(b));
    return s;
}

}  // namespace

void checkContrast(const Screen& screen, std::vector<Finding>& out) {
    const auto& pieces = screen.drawn.pieces();
    for (const auto& text : screen.texts) {
        const engine::Label* l = text.label;
        if (l->isCharMap()) continue;  // a picture of digits carries its own colours
        std::vector<double> ratios;
        double br = 0, bg = 0, bb = 0;
        for (engine::Vec2 p : text.ink) {
            if (screen.coveredAfter(p, text.piece, l)) continue;
            // The colour the text is drawn in here, fill or outline, over what lies behind.
            const engine::Color4B ink = pieces[text.piece].colorAt(p);
            const engine::Color3B back = screen.backgroundAt(p);
            const double a = ink.a / 255.0;
            auto over = [a](uint8_t top, uint8_t under) { return top * a + under * (1 - a); };
            ratios.push_back(ratio(luminance(over(ink.r, back.r), over(ink.g, back.g), over(ink.b, back.b)),
                                   luminance(back.r, back.g, back.b)));
            br += back.r, bg += back.g, bb += back.b;
        }
        if (ratios.empty()) continue;
        std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
        const double median = ratios[ratios.size() / 2];
        const float scale = std::abs(l->getNodeToWorldTransform().d);
        const double needed = l->getFontSize() * scale >= 40 ? 3.0 : 4.5;
        if (median >= needed) continue;
        const double n = double(ratios.size());
        std::ostringstream numbers;
        numbers.precision(2);
        numbers << std::fixed << Screen::quoted(l) << " has contrast " << median << ":1, needs " << needed << ":1 (text "
                << hex(l->getTextColor().r, l->getTextColor().g, l->getTextColor().b);
        if (l->getOutlineWidth() > 0)
            numbers << ", outline " << hex(l->getOutlineColor().r, l->getOutlineColor().g, l->getOutlineColor().b) << " "
                    << l->getOutlineWidth() << " px";
        numbers << ", on about " << hex(br / n, bg / n, bb / n) << ", size " << l->getFontSize() * scale << ")";
        out.push_back(screen.finding("contrast", l, numbers.str()));
    }
}
