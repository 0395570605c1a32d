#pragma once
// Particles read from a particle property list (docs/formats.md): gravity or radius
// emitters with variances, colours and sizes over the life of each particle. Particles
// live in the emitter's own space. Random numbers come from the system's own seeded
// source so effects never disturb the game's.
#include <random>
#include <string>
#include <vector>
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/Value.h"

namespace engine {

struct ParticleConfig {
    enum class Mode { Gravity, Radius };
    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;  // -1: for ever
    float life = 1, lifeVar = 0;
    float emissionRate = 0;
    float angle = 0, angleVar = 0;
    Vec2 sourcePositionVar;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: as at start
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendMode blend = BlendMode::Alpha;
    std::string textureFile;

    // From the keys of a particle property list; false when it is not such a list.
    bool read(const ValueMap& plist, std::string& error);
};

class ParticleSystem : public Node {
public:
    // Null, with a log line, when the file is missing or is not a particle list. A missing
    // texture draws plain squares.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config);
    using Node::init;
    bool init(const ParticleConfig& config, const std::string& name);
    const char* typeName() const override { return "ParticleSystem"; }

    // Starts emitting afresh, dropping live particles.
    void resetSystem();
    // Stops emitting; live particles play out.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // Remove the node once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    const ParticleConfig& getConfig() const { return config_; }
    void setSeed(uint32_t seed) { random_.seed(seed); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getPictureName() const override { return name_; }

private:
    struct Particle {
        Vec2 pos, dir;
        Color4F color, deltaColor;
        float size, deltaSize, spin, deltaSpin, timeToLive;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    void emit();
    float rand11();

    ParticleConfig config_;
    std::string name_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::mt19937 random_{20260101u};
    float emitCounter_ = 0, elapsed_ = 0;
    bool active_ = true, autoRemove_ = false;
};

}  // namespace engine
