#pragma once
// Shows part of a sprite by a percentage (0 to 100): a bar growing from its midpoint along
// the change rate, or a radial sweep clockwise from twelve o'clock.
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    static RefPtr<ProgressTimer> create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);
    const char* typeName() const override { return "ProgressTimer"; }

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    // Bar: (0, 0) with rate (1, 0) fills from the left, rate (0, 1) from the bottom.
    // Radial: the centre of the sweep.
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r) { rate_ = r; }
    const Vec2& getBarChangeRate() const { return rate_; }
    // Radial sweep counter-clockwise instead.
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getPictureName() const override { return sprite_ ? sprite_->getPictureName() : std::string(); }

private:
    void drawBar(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& color);
    void drawRadial(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& color);
    Vertex vertexAt(const AffineTransform& m, Vec2 fraction, const Color4B& color) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    bool reverse_ = false;
};

// Moves a progress display's percentage to a value over time.
class ProgressFromTo : public ActionInterval {
public:
    static RefPtr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<FiniteTimeAction> reverse() const override { return create(float(duration_), to_, from_); }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), from_, to_); }

protected:
    float from_ = 0, to_ = 0;
};

class ProgressTo : public ProgressFromTo {
public:
    static RefPtr<ProgressTo> create(float duration, float percent);
    void startWithTarget(Node* target) override;
    RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }
    RefPtr<FiniteTimeAction> cloneFinite() const override { return create(float(duration_), to_); }
};

}  // namespace engine
