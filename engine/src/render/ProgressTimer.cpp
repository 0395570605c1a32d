/*
 * Draws part of a sprite according to a percentage, either as a bar or as a clockwise sweep, and
 * supplies actions that animate the percentage. The shape is worked out in fractions of the
 * sprite's quad, (0, 0) being bottom left and (1, 1) top right, and vertexAt then turns each
 * fraction into a position and its matching texture point. The picture is therefore cut off and
 * not squeezed. The actions reach the timer through setPercentage alone, so its clamping holds for
 * them too.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Angle of a direction clockwise from straight up, in [0, 2 pi).
float clockAngle(Vec2 d) {
    // The arguments are swapped on purpose, so that up gives 0 and right gives a quarter turn.
    // Left comes out as minus a quarter turn and is raised to three quarters.
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + 2 * kPi : a;
}

// Where the ray from c at clock angle a leaves the unit square.
Vec2 exitPoint(Vec2 c, float a) {
    Vec2 d(std::sin(a), std::cos(a));
    // Each side the ray heads for gives a distance, and the nearest wins. From (0.5, 0.5) at an
    // eighth of a turn both are about 0.707, which lands on the corner (1, 1). Components near
    // zero are skipped to avoid dividing by them; the direction has length 1, so at least one side
    // is always tested.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return c + d * t;
}
}  // namespace

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite) { return makeRef<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite) return false;
    sprite_ = sprite;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.f, 100.f); }

void ProgressTimer::setMidpoint(const Vec2& m) { midpoint_ = {std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f)}; }

// f is a fraction of the quad. Flipped and turned sprites need no care here, since texturePointAt
// takes the same fractions and handles both.
Vertex ProgressTimer::vertexAt(const AffineTransform& m, Vec2 f, const Color4B& color) const {
    Rect r = sprite_->getQuadRect();
    Vec2 local(r.origin.x + f.x * r.size.width, r.origin.y + f.y * r.size.height);
    return Vertex{m.apply(local), color, sprite_->texturePointAt(f.x, f.y)};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || percentage_ <= 0) return;
    const Color3B& own = getDisplayedColor();
    const Color3B& sc = sprite_->getColor();
    // Both tints multiply, with 255 as neutral. The products are computed as int, so they do not
    // overflow a byte before the division.
    Color4B color(uint8_t(own.r * sc.r / 255), uint8_t(own.g * sc.g / 255), uint8_t(own.b * sc.b / 255),
                  uint8_t(getDisplayedOpacity() * sprite_->getOpacity() / 255));
    if (color.a == 0) return;
    // The sprite's own placement inside the timer (it is not a child).
    AffineTransform m = nodeToWorld;
    if (type_ == Type::Bar) drawBar(renderer, m, color);
    else drawRadial(renderer, m, color);
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& m, const Color4B& color) {
    float alpha = percentage_ / 100;
    // Along a changing axis the shown part grows with alpha from the midpoint; along a
    // fixed one it is whole.
    Vec2 half((1 - rate_.x) * 0.5f + alpha * rate_.x * 0.5f, (1 - rate_.y) * 0.5f + alpha * rate_.y * 0.5f);
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    // A part that sticks out is shifted back inside, not cropped, so its size still matches the
    // percentage. With midpoint x 0, rate 1 and 40 percent, the span -0.2 to 0.2 becomes 0 to 0.4.
    if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
    if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
    if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
    if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
    // Shifting back from the upper edge can leave a tiny negative value through rounding.
    lo = {std::max(0.f, lo.x), std::max(0.f, lo.y)};
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    Vertex a = vertexAt(m, {lo.x, hi.y}, color), b = vertexAt(m, {hi.x, hi.y}, color);
    Vertex c = vertexAt(m, {hi.x, lo.y}, color), d = vertexAt(m, {lo.x, lo.y}, color);
    Vertex tri[6] = {a, b, c, a, c, d};
    renderer.drawTriangles(sprite_->getTexture(), tri, 6, sprite_->getBlendMode());
}

// Builds a fan of triangles around the midpoint. Its rim starts straight above, takes in the
// square's corners the sweep has passed, and ends where the sweep stops. At 50 percent from the
// centre the rim is (0.5, 1), (1, 1), (1, 0), (0.5, 0), which makes three triangles.
void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& m, const Color4B& color) {
    float sweep = percentage_ / 100 * 2 * kPi;
    // Work clockwise; a reversed sweep is the mirror image.
    Vec2 c = reverse_ ? Vec2(1 - midpoint_.x, midpoint_.y) : midpoint_;
    std::vector<Vec2> rim{exitPoint(c, 0)};
    struct Corner {
        float angle;
        Vec2 p;
    };
    std::vector<Corner> corners;
    for (Vec2 p : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        Vec2 d = p - c;
        // A midpoint lying on a corner has no direction to it, so that corner is left out.
        if (d.length() > 1e-6f) corners.push_back({clockAngle(d), p});
    }
    // The rim must run clockwise, or the triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    for (const Corner& k : corners)
        if (k.angle > 1e-6f && k.angle < sweep) rim.push_back(k.p);
    // A full turn ends on exactly the point it started from; the sine of a rounded 2 pi could
    // leave a sliver open.
    rim.push_back(sweep >= 2 * kPi - 1e-6f ? exitPoint(c, 0) : exitPoint(c, sweep));
    // Mirrors the points back before vertexAt sees them, so that position and texture point move
    // together and the picture itself is not mirrored.
    auto place = [&](Vec2 f) { return reverse_ ? Vec2(1 - f.x, f.y) : f; };
    std::vector<Vertex> tris;
    Vertex centre = vertexAt(m, place(c), color);
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        tris.push_back(centre);
        tris.push_back(vertexAt(m, place(rim[i]), color));
        tris.push_back(vertexAt(m, place(rim[i + 1]), color));
    }
    renderer.drawTriangles(sprite_->getTexture(), tris.data(), tris.size(), sprite_->getBlendMode());
}

// --- actions -----------------------------------------------------------------------------
RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    RefPtr<ProgressFromTo> p(new ProgressFromTo());
    p->setDuration(duration);
    p->from_ = fromPercent;
    p->to_ = toPercent;
    return p;
}

void ProgressFromTo::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

void ProgressFromTo::update(float t) {
    // From 20 to 80 at t = 0.25 gives 35. Targets that are not a ProgressTimer are left untouched.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

RefPtr<ProgressTo> ProgressTo::create(float duration, float percent) {
    RefPtr<ProgressTo> p(new ProgressTo());
    p->setDuration(duration);
    p->to_ = percent;
    return p;
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // The start value is read when the action begins, not when it is created, so the timer carries
    // on from wherever it stands by then.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

}  // namespace engine
