// Text against the pixels behind it: WCAG contrast of at least 4.5:1, 3:1 for text of size
// 40 and up. An outline is part of the text: at each point the better of fill and outline
// counts. The median over the text's visible ink decides.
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
    for (const auto& text : screen.texts) {
        const engine::Label* l = text.label;
        if (l->isCharMap()) continue;  // a picture of digits carries its own colours
        const engine::Color3B tint = l->getDisplayedColor();
        const double opacity = l->getDisplayedOpacity() / 255.0;
        // The fill, and the outline where there is one: whichever stands out more is what reads.
        std::vector<engine::Color4B> colours = {l->getTextColor()};
        if (l->getOutlineWidth() > 0) colours.push_back(l->getOutlineColor());
        std::vector<double> ratios;
        double br = 0, bg = 0, bb = 0;
        for (engine::Vec2 p : text.ink) {
            if (screen.coveredAfter(p, text.piece, l)) continue;
            const engine::Color3B back = screen.backgroundAt(p);
            const double backLuminance = luminance(back.r, back.g, back.b);
            double best = 1;
            for (const auto& c : colours) {
                // Where the text is only partly opaque, what shows is text over background.
                const double a = opacity * c.a / 255.0;
                auto mix = [&](uint8_t ink, uint8_t tintPart, uint8_t under) { return ink * tintPart / 255.0 * a + under * (1 - a); };
                best = std::max(best, ratio(luminance(mix(c.r, tint.r, back.r), mix(c.g, tint.g, back.g), mix(c.b, tint.b, back.b)),
                                            backLuminance));
            }
            ratios.push_back(best);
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
        numbers << std::fixed << Screen::quoted(l) << " has contrast " << median << ":1, needs " << needed
                << ":1 (text " << hex(l->getTextColor().r, l->getTextColor().g, l->getTextColor().b);
        if (l->getOutlineWidth() > 0)
            numbers << ", outline " << hex(l->getOutlineColor().r, l->getOutlineColor().g, l->getOutlineColor().b);
        numbers << ", opacity " << opacity << ", on about " << hex(br / n, bg / n, bb / n) << ", size " << l->getFontSize() * scale << ")";
        out.push_back(screen.finding("contrast", l, numbers.str()));
    }
}
