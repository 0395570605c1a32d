/*
 * Turns a property list into emitter settings, then simulates and draws the particles they
 * describe. ParticleConfig::read fills a config, create or createWithConfig passes it to init, and
 * from then on update spawns through emit, moves and ages particles_ and drops the dead ones,
 * while draw turns the rest into one triangle list. Emission and life are separate: stopSystem
 * ends the spawning, and particles already out live on until their own time is up. Positions are
 * kept in the node's space, so moving the node carries its particles along.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include "engine/Director.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr int kParticleLimit = 10000;
float radians(float d) { return d * kPi / 180; }

// A missing key gives the fallback, and so does NaN or infinity, so callers can clamp and compare
// the result without a special case.
float number(const ValueMap& m, const char* key, float fallback = 0) {
    auto it = m.find(key);
    if (it == m.end()) return fallback;
    float v = it->second.asFloat();
    return std::isfinite(v) ? v : fallback;
}

// A whole number from the file, held inside int's range before it is converted: a float beyond
// it would make the conversion undefined.
int wholeNumber(const ValueMap& m, const char* key, int fallback = 0) {
    constexpr float kLimit = 1e9f;
    return int(std::clamp(number(m, key, float(fallback)), -kLimit, kLimit));
}

Color4F colour(const ValueMap& m, const std::string& prefix) {
    return {number(m, (prefix + "Red").c_str()), number(m, (prefix + "Green").c_str()),
            number(m, (prefix + "Blue").c_str()), number(m, (prefix + "Alpha").c_str())};
}

// Reduces a pair of blend factors to the modes the renderer knows. The additive test comes first
// and needs both factors to match; a pair that fits no test is drawn as Alpha.
BlendMode blendOf(int src, int dst) {
    constexpr int kOne = 1, kSrcAlpha = 770, kOneMinusSrcAlpha = 771;
    if (dst == kOne && (src == kSrcAlpha || src == kOne)) return BlendMode::Additive;
    if (dst == kOneMinusSrcAlpha) return BlendMode::Alpha;
    if (src == kOne && dst == 0) return BlendMode::None;
    return BlendMode::Alpha;
}

// Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5 + 0.5 = 128. The
// clamp comes first because colours can drift slightly past 0 or 1 while they are stepped in
// update.
uint8_t byteOf(float f) { return uint8_t(std::clamp(f, 0.f, 1.f) * 255 + 0.5f); }
}  // namespace

bool ParticleConfig::read(const ValueMap& m, std::string& error) {
    // These two keys are what marks a map as a particle list. Other keys may be absent and then
    // take their fallbacks.
    if (!m.count("maxParticles") || !m.count("particleLifespan")) {
        error = "not a particle list (no maxParticles or particleLifespan)";
        return false;
    }
    mode = wholeNumber(m, "emitterType") == 1 ? Mode::Radius : Mode::Gravity;
    // The cap bounds the memory init reserves, and a negative count becomes 0, which leaves an
    // emitter that spawns nothing.
    maxParticles = std::clamp(wholeNumber(m, "maxParticles"), 0, kParticleLimit);
    // A negative duration means that emission has no time limit; update tests for it.
    duration = number(m, "duration", -1);
    life = std::max(0.f, number(m, "particleLifespan"));
    lifeVar = number(m, "particleLifespanVariance");
    // Without a rate of its own, the emitter gets the one that keeps it just full: 100 particles
    // living 2 seconds give 50 a second. A life of 0 would divide by zero, so the count itself
    // serves as the rate.
    emissionRate = m.count("emissionRate") ? number(m, "emissionRate")
                                           : (life > 0 ? float(maxParticles) / life : float(maxParticles));
    angle = number(m, "angle");
    angleVar = number(m, "angleVariance");
    sourcePositionVar = {number(m, "sourcePositionVariancex"), number(m, "sourcePositionVariancey")};
    startSize = number(m, "startParticleSize");
    startSizeVar = number(m, "startParticleSizeVariance");
    // The fallback of -1 tells emit to keep a particle at its starting size; 0 would shrink it
    // away.
    endSize = number(m, "finishParticleSize", -1);
    endSizeVar = number(m, "finishParticleSizeVariance");
    startColor = colour(m, "startColor");
    startColorVar = colour(m, "startColorVariance");
    endColor = colour(m, "finishColor");
    endColorVar = colour(m, "finishColorVariance");
    startSpin = number(m, "rotationStart");
    startSpinVar = number(m, "rotationStartVariance");
    endSpin = number(m, "rotationEnd");
    endSpinVar = number(m, "rotationEndVariance");
    gravity = {number(m, "gravityx"), number(m, "gravityy")};
    speed = number(m, "speed");
    speedVar = number(m, "speedVariance");
    radialAccel = number(m, "radialAcceleration");
    radialAccelVar = number(m, "radialAccelVariance");
    tangentialAccel = number(m, "tangentialAcceleration");
    tangentialAccelVar = number(m, "tangentialAccelVariance");
    // The radius runs from maxRadius at birth to minRadius at death, so a particle spirals inwards
    // when the first is larger.
    startRadius = number(m, "maxRadius");
    startRadiusVar = number(m, "maxRadiusVariance");
    endRadius = number(m, "minRadius");
    endRadiusVar = number(m, "minRadiusVariance");
    rotatePerSecond = number(m, "rotatePerSecond");
    rotatePerSecondVar = number(m, "rotatePerSecondVariance");
    blend = blendOf(wholeNumber(m, "blendFuncSource", 770), wholeNumber(m, "blendFuncDestination", 771));
    if (auto it = m.find("textureFileName"); it != m.end()) textureFile = it->second.asString();
    return true;
}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto value = Director::getInstance()->getFileUtils().getValueFromFile(plistFile);
    ParticleConfig config;
    // This text is logged when the file gives no value or its value is not a map. read replaces it
    // when the map itself is refused.
    std::string error = "missing or unreadable";
    if (!value || value->getType() != Value::Type::Map || !config.read(value->asValueMap(), error)) {
        logWarning("particle file %s: %s", plistFile.c_str(), error.c_str());
        return nullptr;
    }
    return makeRef<ParticleSystem>(config, plistFile);
}

RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return makeRef<ParticleSystem>(config, std::string());
}

bool ParticleSystem::init(const ParticleConfig& config, const std::string& name) {
    config_ = config;
    name_ = name;
    if (!config_.textureFile.empty()) {
        // The texture may come back null; draw allows for that and passes on zero texture
        // coordinates.
        texture_ = Director::getInstance()->getTextureCache().addImage(config_.textureFile);
    }
    particles_.reserve(size_t(config_.maxParticles));
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();
    return true;
}

void ParticleSystem::onEnter() {
    // Updating is scheduled again on entry because update unschedules itself before it removes the
    // node, and a system added back later has to run again.
    Node::onEnter();
    scheduleUpdate();
}

// Starts over from an empty system: particles still in flight vanish at once, unlike in
// stopSystem.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission only. particles_ is left alone so that update can let them fade out, and with
// autoRemove_ set the node goes once the last one is dead.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

float ParticleSystem::rand11() { return std::uniform_real_distribution<float>(-1.f, 1.f)(random_); }

// Adds one particle, each property being its base plus its variance times a random number between
// -1 and 1. Changes over life are stored as rates per second, so update has only to multiply them
// by dt. The caller checks the particle limit.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p{};
    // The lower bound keeps the divisions by timeToLive below from dividing by zero when life and
    // variance cancel out.
    p.timeToLive = std::max(0.0001f, c.life + c.lifeVar * rand11());
    p.pos = {c.sourcePositionVar.x * rand11(), c.sourcePositionVar.y * rand11()};
    auto vary = [&](const Color4F& base, const Color4F& var) {
        return Color4F{std::clamp(base.r + var.r * rand11(), 0.f, 1.f), std::clamp(base.g + var.g * rand11(), 0.f, 1.f),
                       std::clamp(base.b + var.b * rand11(), 0.f, 1.f), std::clamp(base.a + var.a * rand11(), 0.f, 1.f)};
    };
    Color4F start = vary(c.startColor, c.startColorVar), end = vary(c.endColor, c.endColorVar);
    p.color = start;
    // A channel going from 1 to 0 over 2 seconds gets -0.5 a second.
    p.deltaColor = {(end.r - start.r) / p.timeToLive, (end.g - start.g) / p.timeToLive,
                    (end.b - start.b) / p.timeToLive, (end.a - start.a) / p.timeToLive};
    float startSize = std::max(0.f, c.startSize + c.startSizeVar * rand11());
    float endSize = c.endSize < 0 ? startSize : std::max(0.f, c.endSize + c.endSizeVar * rand11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / p.timeToLive;
    float startSpin = c.startSpin + c.startSpinVar * rand11(), endSpin = c.endSpin + c.endSpinVar * rand11();
    p.spin = startSpin;
    p.deltaSpin = (endSpin - startSpin) / p.timeToLive;
    float a = radians(c.angle + c.angleVar * rand11());
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float v = c.speed + c.speedVar * rand11();
        // Angle 0 points right and 90 points up: a speed of 100 at 90 degrees gives roughly (0,
        // 100).
        p.dir = Vec2(std::cos(a), std::sin(a)) * v;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rand11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rand11();
    } else {
        float r0 = c.startRadius + c.startRadiusVar * rand11(), r1 = c.endRadius + c.endRadiusVar * rand11();
        p.radius = r0;
        p.deltaRadius = (r1 - r0) / p.timeToLive;
        p.angle = a;
        // Despite its name the field holds radians a second, as update adds it straight to an
        // angle in radians.
        p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVar * rand11());
        // The position follows from angle and radius here, so the source position variance drawn
        // above has no effect in this mode.
        p.pos = {std::cos(a) * r0, std::sin(a) * r0};
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        // Seconds between two particles. At 50 a second that is 0.02, so a dt of 0.05 on an empty
        // counter emits two and carries 0.01 over to the next call.
        float rate = 1.f / config_.emissionRate;
        // Time is not saved up while the system is full; otherwise a burst would follow as soon as
        // places came free.
        if (int(particles_.size()) < config_.maxParticles) emitCounter_ += dt;
        while (int(particles_.size()) < config_.maxParticles && emitCounter_ > rate) {
            emit();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }
    // Particles emitted above are stepped in this same pass. Dead ones are only skipped here and
    // are erased after the loop, so the iteration is not disturbed.
    for (auto& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (config_.mode == ParticleConfig::Mode::Gravity) {
            float len = p.pos.length();
            // A particle exactly at the origin has no outward direction; it gets a zero vector,
            // and gravity alone acts on it.
            Vec2 radial = len > 0 ? p.pos * (1 / len) : Vec2();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes before position, so the new speed already counts in this step.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                   p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        unscheduleUpdate();
        // Kept as the last statement, so no member is touched after the parent lets go of this
        // node.
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    const float opacity = getDisplayedOpacity() / 255.f;
    const Color3B& tint = getDisplayedColor();
    const float tw = texture_ ? float(texture_->getPixelsWide()) : 0, th = texture_ ? float(texture_->getPixelsHigh()) : 0;
    vertices_.clear();
    // Particles with no size or no visible alpha add no vertices. The others add six each, all
    // sharing one texture and blend mode, which lets a single draw call cover the system.
    for (const auto& p : particles_) {
        if (p.size <= 0) continue;
        Color4B c(byteOf(p.color.r * tint.r / 255), byteOf(p.color.g * tint.g / 255), byteOf(p.color.b * tint.b / 255),
                  byteOf(p.color.a * opacity));
        if (c.a == 0) continue;
        float h = p.size / 2;
        // Corners run clockwise from the top left with y up, while the texture coordinates are in
        // pixels with y down. The same index therefore names the same corner in both arrays.
        Vec2 corners[4] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
        Vec2 uv[4] = {{0, 0}, {tw, 0}, {tw, th}, {0, th}};
        // The corners are turned about the particle's own centre first and then moved to its
        // place; the other order would swing the particle around the emitter.
        AffineTransform m = nodeToWorld * AffineTransform::translation(p.pos.x, p.pos.y);
        if (p.spin != 0) m = m * AffineTransform::rotationClockwise(p.spin);
        Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = Vertex{m.apply(corners[i]), c, uv[i]};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
    }
    renderer.drawTriangles(texture_.get(), vertices_.data(), vertices_.size(), config_.blend);
}

}  // namespace engine
