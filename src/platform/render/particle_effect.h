#pragma once
// A particle effect simulated on the CPU, deterministically: each effect draws from a random
// stream of its own (seeded from main.randomSeed, or from the render world's counter), never
// from the game's Random. Effects are usually templates: instantiated at a hit, they play on
// awake and, with stopAction Destroy, remove their object once the last particle has died.
// The render world advances every enabled effect once per frame, next to the animators.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace platform {

class RenderWorld;

/// A value drawn uniformly in [min, max] for each particle; a single number is constant.
struct ParticleRange {
    float min = 0.f;
    float max = 0.f;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

/// The start colour of each particle: one constant colour, a random blend of two, or a random
/// pick among up to four. Assigning a Color makes it constant.
struct ParticleColor {
    enum class Mode : uint8_t { Constant, RandomBetween, RandomPick };
    Mode mode = Mode::Constant;
    std::array<Color, 4> colors{Color::White(), Color::White(), Color::White(), Color::White()};
    uint8_t count = 1;

    ParticleColor() = default;
    ParticleColor(Color c) { colors[0] = c; }
    static ParticleColor Between(Color a, Color b);
    /// A random pick among the given colours (at most four are kept).
    static ParticleColor Pick(std::initializer_list<Color> palette);
    /// The colour of a Constant start colour (the first one otherwise).
    Color color() const { return colors[0]; }
};

enum class ParticleSimulationSpace : uint8_t {
    World,  ///< particles stay where they were emitted when the effect moves
    Local,  ///< particles move with the effect's transform
};

/// What happens when a played effect has finished (emission over, last particle dead).
enum class ParticleStopAction : uint8_t { None, Disable, Destroy };

enum class ParticleShapeType : uint8_t {
    Cone,        ///< from a disc of `radius`, within `angle` degrees of the shape's +z
    Sphere,      ///< from inside a sphere of `radius`, outward
    Hemisphere,  ///< the half of Sphere toward the shape's +z
    Box,         ///< from inside a box of `boxSize`, along the shape's +z
};

enum class ParticleRenderMode : uint8_t {
    Billboard,  ///< a camera-facing round dot of diameter `size`
    Mesh,       ///< renderer.mesh scaled by `size`, turned by `rotation` about `axis`
};

struct ParticleMainModule {
    /// Seconds of one emission cycle.
    float duration = 1.f;
    /// Starts a new cycle (with its burst) when one ends, until Stop.
    bool looping = false;
    ParticleRange startLifetime = 0.6f;
    ParticleRange startSpeed = 4.f;
    /// Diameter in world units (canvas units for an effect on a UI object).
    ParticleRange startSize = 0.2f;
    /// Degrees.
    ParticleRange startRotation = 0.f;
    /// Degrees per second.
    ParticleRange startSpin = 0.f;
    ParticleColor startColor = Color::White();
    /// Multiplies gravity (0, −9.81, 0).
    float gravityModifier = 0.f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    /// Plays whenever the effect becomes active and enabled.
    bool playOnAwake = true;
    /// Particles alive at once; further emission is dropped.
    int maxParticles = 100;
    /// Runs on real time (effects on pause screens).
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    /// 0: a seed from the render world's counter at the first play.
    uint32_t randomSeed = 0;
};

struct ParticleEmissionModule {
    /// Particles emitted at the start of every cycle.
    int burstCount = 12;
    /// Particles per second while a cycle runs.
    float rateOverTime = 0.f;
};

struct ParticleShapeModule {
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    /// Cone half-angle in degrees.
    float angle = 25.f;
    float radius = 0.1f;
    vec3 boxSize{1.f};
    /// Placement of the shape in the effect's local frame (rotation in Euler degrees).
    vec3 position{0.f};
    vec3 rotation{0.f};
};

/// Linear changes over each particle's life.
struct ParticleLifetimeModule {
    /// Size multiplier reached at the end of life.
    float endSize = 1.f;
    /// Alpha multiplier reached at the end of life (0 fades out).
    float endAlpha = 0.f;
    /// Fraction of the velocity lost per second.
    float drag = 0.f;
};

struct ParticleRendererModule {
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    Mesh mesh = Mesh::Cube;
    BlendMode blendMode = BlendMode::Transparent;
    /// Adds the particle colour as glow (sparks, emerald shards).
    bool emissive = false;
};

/// One live particle, as the renderer reads it.
struct Particle {
    vec3 position{0};  ///< world space (effect space with ParticleSimulationSpace::Local)
    float size = 0;    ///< current diameter
    vec3 velocity{0};
    float age = 0;
    Color color;         ///< current colour (alpha faded over life)
    vec3 axis{0, 1, 0};  ///< spin axis of Mesh particles
    float rotation = 0;  ///< degrees
    float lifetime = 1;
    float startSize = 0;
    float startAlpha = 1;
    float spin = 0;
};

class ParticleEffect final : public Behaviour {
public:
    ~ParticleEffect() override;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleLifetimeModule overLifetime;
    ParticleRendererModule renderer;

    /// Starts a cycle from time 0; its burst is emitted in the next simulation step. Particles
    /// already alive stay.
    void Play();
    /// Ends emission; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now (capped by maxParticles).
    void Emit(int count);

    /// From Play until Stop, or until the effect finished by itself.
    bool isPlaying() const { return played_ && !stopped_; }
    bool isEmitting() const { return emitting_; }
    /// Emitting or with live particles.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// Maps particle positions to world space (identity in World simulation space).
    mat4 particleToWorld() const;
    /// On a UI object (RectTransform): drawn in the UI pass, in canvas units.
    bool isUI() const;

    /// Advances the effect by `dt` seconds; true when it finished in this step.
    bool Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    float NextFloat();
    vec3 RandomUnit();
    void EmitOne(const mat4& shapeToSim);
    void SeedIfNeeded();

    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
    bool seeded_ = false;
    bool played_ = false;
    bool stopped_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    RenderWorld* world_ = nullptr;
    int32_t worldIndex_ = -1;
    bool ui_ = false;
};

}  // namespace platform
