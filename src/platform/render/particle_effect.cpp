/*
 * Spawns, moves and retires the particles of one effect. Play only arms a cycle; Simulate then
 * ages the living particles, fires the pending burst, adds those due by rate and reports when a
 * played effect has run out. Emit works out the shape's placement once for the batch, and EmitOne
 * draws each particle from the effect's own random stream, so the order of the draws decides the
 * result. OnEnable registers with the render world, whose counter can supply the seed.
 */
#include "platform/render/particle_effect.h"

#include "platform/engine.h"
#include "platform/render/render_world.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr int kParticleCap = 100000;
}  // namespace

ParticleColor ParticleColor::Between(Color a, Color b) {
    ParticleColor c;
    c.mode = Mode::RandomBetween;
    c.colors[0] = a;
    c.colors[1] = b;
    c.count = 2;
    return c;
}

ParticleColor ParticleColor::Pick(std::initializer_list<Color> palette) {
    ParticleColor c;
    c.mode = Mode::RandomPick;
    c.count = 0;
    for (Color col : palette) {
        if (c.count == c.colors.size()) break;
        c.colors[c.count++] = col;
    }
    if (c.count == 0) c = ParticleColor(Color::White());
    return c;
}

ParticleEffect::~ParticleEffect() {
    if (world_) world_->Unregister(*this);
}

// One SplitMix64 step. The shift by 40 leaves 24 bits, which a float holds exactly, so the largest
// result is 16777215/16777216 and never rounds up to 1.
float ParticleEffect::NextFloat() {
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.f / 16777216.f);  // [0, 1)
}

vec3 ParticleEffect::RandomUnit() {
    float z = NextFloat() * 2.f - 1.f;
    float a = NextFloat() * kTwoPi;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Seeds at most once, so replaying continues the stream instead of repeating it, and a randomSeed
// set after the first play or emission has no effect.
void ParticleEffect::SeedIfNeeded() {
    if (seeded_) return;
    seeded_ = true;
    uint32_t seed = main.randomSeed;
    if (seed == 0) {
        if (world_)
            seed = world_->NextParticleSeed();
        else if (Engine* e = Engine::currentOrNull())
            seed = e->render().NextParticleSeed();
        else
            seed = 1;
    }
    rng_ = seed;
}

void ParticleEffect::Play() {
    SeedIfNeeded();
    played_ = true;
    stopped_ = false;
    emitting_ = true;
    burstPending_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    burstPending_ = false;
    // played_ stays set, so Simulate can still report the finish once the last particle is gone.
    if (played_) stopped_ = true;
    if (clear) Clear();
}

void ParticleEffect::Clear() {
    particles_.clear();
}

mat4 ParticleEffect::particleToWorld() const {
    return main.simulationSpace == ParticleSimulationSpace::Local ? transform().localToWorldMatrix()
                                                                  : mat4(1);
}

bool ParticleEffect::isUI() const {
    return sceneObject().rectTransform() != nullptr;
}

void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    SeedIfNeeded();
    size_t cap = static_cast<size_t>(std::clamp(main.maxParticles, 0, kParticleCap));
    if (particles_.capacity() < cap) particles_.reserve(cap);
    // Lowering maxParticles can leave more alive than the cap; the test keeps the unsigned
    // subtraction from wrapping.
    size_t room = cap > particles_.size() ? cap - particles_.size() : 0;
    size_t n = std::min(room, static_cast<size_t>(count));
    if (n == 0) return;
    mat4 m = TRS(shape.position, Euler(shape.rotation), vec3(1));
    // World particles get the object's position and rotation here but not its scale; Local ones
    // stay in its frame and particleToWorld applies the whole transform.
    if (main.simulationSpace == ParticleSimulationSpace::World)
        m = TRS(transform().position(), transform().rotation(), vec3(1)) * m;
    for (size_t i = 0; i < n; ++i) EmitOne(m);
}

void ParticleEffect::EmitOne(const mat4& shapeToSim) {
    vec3 pos(0), dir(0, 0, 1);
    switch (shape.shapeType) {
        case ParticleShapeType::Cone: {
            float u = NextFloat();
            float th = NextFloat() * kTwoPi;
            float radius = std::max(shape.radius, 0.f);
            // The root spreads points evenly by area: u = 0.25 gives half the radius, whose disc
            // holds a quarter of the whole.
            float r = radius * std::sqrt(u);
            pos = {r * std::cos(th), r * std::sin(th), 0};
            // Tilt grows from the axis to the rim: angle 25 at half the radius gives 12.5 degrees.
            // With no radius, a separate draw stands in for the distance.
            float frac = radius > 0 ? r / radius : std::sqrt(NextFloat());
            float tilt = std::clamp(shape.angle, 0.f, 90.f) * kDeg2Rad * frac;
            dir = {std::sin(tilt) * std::cos(th), std::sin(tilt) * std::sin(th), std::cos(tilt)};
            break;
        }
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            dir = RandomUnit();
            if (shape.shapeType == ParticleShapeType::Hemisphere) dir.z = std::abs(dir.z);
            pos = dir * (std::max(shape.radius, 0.f) * std::cbrt(NextFloat()));
            break;
        }
        case ParticleShapeType::Box: {
            pos = {(NextFloat() - 0.5f) * shape.boxSize.x, (NextFloat() - 0.5f) * shape.boxSize.y,
                   (NextFloat() - 0.5f) * shape.boxSize.z};
            break;
        }
    }
    auto sample = [this](const ParticleRange& r) {
        // Draws even for a constant range, so widening one does not shift the later draws.
        float t = NextFloat();
        return r.min + (r.max - r.min) * t;
    };
    Particle p;
    p.position = vec3(shapeToSim * vec4(pos, 1));
    vec3 d = glm::mat3(shapeToSim) * dir;
    float len = glm::length(d);
    d = len > 1e-12f ? d / len : vec3(0, 0, 1);
    // The floor keeps age / lifetime in Simulate from dividing by zero.
    p.lifetime = std::max(sample(main.startLifetime), 1e-3f);
    p.velocity = d * sample(main.startSpeed);
    p.startSize = std::max(sample(main.startSize), 0.f);
    p.size = p.startSize;
    const ParticleColor& c = main.startColor;
    switch (c.mode) {
        case ParticleColor::Mode::Constant:
            p.color = c.colors[0];
            break;
        case ParticleColor::Mode::RandomBetween:
            p.color = Lerp(c.colors[0], c.colors[1], NextFloat());
            break;
        case ParticleColor::Mode::RandomPick: {
            int n = std::clamp<int>(c.count, 1, static_cast<int>(c.colors.size()));
            int k = std::min(n - 1, static_cast<int>(NextFloat() * static_cast<float>(n)));
            p.color = c.colors[k];
            break;
        }
    }
    p.startAlpha = p.color.a;
    p.rotation = sample(main.startRotation);
    p.spin = sample(main.startSpin);
    p.axis = RandomUnit();
    particles_.push_back(p);
}

bool ParticleEffect::Simulate(float dt) {
    if (!(dt > 0)) dt = 0;
    if (dt > 0 && !particles_.empty()) {
        vec3 g(0, -9.81f * main.gravityModifier, 0);
        if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravityModifier != 0)
            g = glm::inverse(transform().rotation()) * g;
        // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor stops a long step from reversing
        // it.
        float keep = overLifetime.drag > 0 ? std::max(0.f, 1.f - overLifetime.drag * dt) : 1.f;
        for (size_t i = 0; i < particles_.size();) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last particle fills the gap and i stays put, because that particle has not
                // been aged in this step yet.
                if (i + 1 < particles_.size()) p = particles_.back();
                particles_.pop_back();
                continue;
            }
            p.velocity = (p.velocity + g * dt) * keep;
            p.position += p.velocity * dt;
            p.rotation += p.spin * dt;
            float t = p.age / p.lifetime;
            p.size = p.startSize * (1.f + (overLifetime.endSize - 1.f) * t);
            p.color.a = p.startAlpha * (1.f + (overLifetime.endAlpha - 1.f) * t);
            ++i;
        }
    }
    if (emitting_) {
        if (burstPending_) {
            burstPending_ = false;
            Emit(emission.burstCount);
        }
        float duration = std::max(main.duration, 1e-3f);
        time_ += dt;
        if (emission.rateOverTime > 0 && dt > 0) {
            // Carries the fraction between steps: 10 per second at 0.016 s adds 0.16, so the
            // seventh step reaches 1.12, emits one and keeps 0.12.
            rateCarry_ += emission.rateOverTime * dt;
            int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ >= duration) {
            if (main.looping) {
                // Keeps the overshoot, so 1.05 s into a 1 s cycle becomes 0.05. The burst waits
                // for the next step, and a step spanning several cycles arms just one.
                time_ = std::fmod(time_, duration);
                burstPending_ = true;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    // Clearing played_ makes this true once per play; particles from Emit alone never report a
    // finish.
    if (played_ && !emitting_ && particles_.empty()) {
        played_ = false;
        stopped_ = false;
        return true;
    }
    return false;
}

void ParticleEffect::OnEnable() {
    // Set before Register, which picks the list by ui_; Unregister must find the same value.
    ui_ = isUI();
    if (Engine* e = Engine::currentOrNull()) e->render().Register(*this);
    if (main.playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    if (world_) world_->Unregister(*this);
    particles_.clear();
    emitting_ = burstPending_ = played_ = stopped_ = false;
}

}  // namespace platform
