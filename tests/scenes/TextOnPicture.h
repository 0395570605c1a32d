#pragma once
// Whether a label's box lies on the plain inside of the picture behind it (a balloon): every
// point along the box's edges must show the same opaque colour as its centre, so the text
// neither spills past the picture nor runs into its outline or tail; and whether its colour
// stands out against that inside.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace textonpicture {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// The picture's pixel under a world point; transparent outside the picture.
inline Pixel pixelAt(const engine::Sprite& picture, engine::Vec2 world) {
    const engine::Texture* texture = picture.getTexture();
    const engine::Vec2 p = picture.convertToNodeSpace(world);
    const engine::Size& size = picture.getContentSize();
    if (!texture || p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return {};
    const engine::Vec2 t = picture.texturePointAt(p.x / size.width, p.y / size.height);
    const engine::Image& s = texture->getImage();
    const int x = std::min(s.width - 1, int(t.x)), y = std::min(s.height - 1, int(t.y));
    const uint8_t* px = s.row(y) + x * 4;
    return {px[0], px[1], px[2], px[3]};
}

// Points of the label's box where the picture is not the colour at the box's centre; empty
// when the text sits cleanly inside.
inline std::vector<std::string> textOffPicture(const engine::Label& label, const engine::Sprite& picture) {
    const engine::Size& size = label.getContentSize();
    const Pixel fill = pixelAt(picture, label.convertToWorldSpace({size.width / 2, size.height / 2}));
    std::vector<std::string> off;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const float f = float(i) / steps;
        for (engine::Vec2 p : {engine::Vec2(f * size.width, 0), engine::Vec2(f * size.width, size.height),
                               engine::Vec2(0, f * size.height), engine::Vec2(size.width, f * size.height)}) {
            const Pixel q = pixelAt(picture, label.convertToWorldSpace(p));
            const bool same = q.a > 200 && std::abs(q.r - fill.r) + std::abs(q.g - fill.g) + std::abs(q.b - fill.b) < 24;
            if (!same)
                off.push_back("(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ") of a " +
                              std::to_string(int(size.width)) + " x " + std::to_string(int(size.height)) + " text");
        }
    }
    return off;
}

// WCAG contrast between the label's text colour and the picture's colour at its centre.
inline double contrastBehind(const engine::Label& label, const engine::Sprite& picture) {
    auto luminance = [](double r, double g, double b) {
        auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(r / 255) + 0.7152 * lin(g / 255) + 0.0722 * lin(b / 255);
    };
    const engine::Size& size = label.getContentSize();
    const Pixel p = pixelAt(picture, label.convertToWorldSpace({size.width / 2, size.height / 2}));
    const engine::Color4B t = label.getTextColor();
    const double a = luminance(t.r, t.g, t.b), b = luminance(p.r, p.g, p.b);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace textonpicture
