// Particle effects: bursts, lifetimes, emission, stop actions and determinism.
#include "render_test_util.h"

#include <functional>

using namespace platform;
using testing_support::TestWorld;

namespace {

/// An effect set up before it wakes (as a template's builder would), then woken.
ParticleEffect& MakeEffect(TestWorld& world, const std::function<void(ParticleEffect&)>& setup,
                           vec3 position = vec3(0), vec3 euler = vec3(0)) {
    // Between BeginBuild and EndBuild the effect can be added without waking. Settings that count
    // at waking, such as playOnAwake, would otherwise come too late.
    world.scene().BeginBuild();
    SceneObject& o = world.Create("fx");
    o.transform().SetPositionAndRotation(position, Euler(euler));
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    setup(fx);
    world.scene().EndBuild();
    // Waking comes last, when setup has run; an effect that plays on awake starts here.
    world.scene().Wake(o);
    return fx;
}

// One burst and no steady rate, so the particle count is exactly known. duration is how long the
// effect emits, and lifetime is how long each particle lives after that.
void Burst(ParticleEffect& fx, int count, float lifetime, float duration = 0.2f) {
    fx.emission.burstCount = count;
    fx.emission.rateOverTime = 0;
    fx.main.startLifetime = lifetime;
    fx.main.duration = duration;
}

TEST(Particles, ABurstAppearsOnTheNextStepAndDiesAfterItsLifetime) {
    TestWorld world;
    ParticleEffect& fx = MakeEffect(world, [](ParticleEffect& e) { Burst(e, 12, 0.5f); });
    EXPECT_TRUE(fx.isPlaying()) << "plays on awake";
    EXPECT_EQ(fx.particleCount(), 0);
    // The burst comes out on this step at age 0, so it has not yet aged by a frame when it is
    // first seen.
    world.Step();
    EXPECT_EQ(fx.particleCount(), 12);
    for (const Particle& p : fx.particles()) EXPECT_EQ(p.age, 0.f);
    // Age is now 28 frames of the 30 that 0.5 s allows, so the default linear fade leaves 1 −
    // 28/30, about 0.067, of the alpha.
    world.Step(28);
    EXPECT_EQ(fx.particleCount(), 12);
    EXPECT_FALSE(fx.isEmitting()) << "the 0.2 s cycle is over";
    EXPECT_TRUE(fx.isPlaying()) << "still playing while particles live";
    for (const Particle& p : fx.particles()) EXPECT_NEAR(p.color.a, 1.f - 28.f / 30.f, 1e-3f);
    // 31 frames of age, one past the lifetime.
    world.Step(3);
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(fx.isAlive());
}

TEST(Particles, StopActionsRunWhenAPlayedEffectFinishes) {
    // exists and active describe the object after the effect has finished; a destroyed object
    // counts as not active.
    struct Case {
        ParticleStopAction action;
        bool exists, active;
    };
    for (Case c : {Case{ParticleStopAction::None, true, true},
                   Case{ParticleStopAction::Disable, true, false},
                   Case{ParticleStopAction::Destroy, false, false}}) {
        TestWorld world;
        ParticleEffect& fx = MakeEffect(world, [&](ParticleEffect& e) {
            Burst(e, 5, 0.25f, 0.1f);
            e.main.stopAction = c.action;
        });
        // A Ref turns false when its object is destroyed, so it can still be asked after the
        // Destroy case, where fx must not be touched.
        Ref<SceneObject> obj(fx.sceneObject());
        // 10 frames are 0.167 s: emission ended at 0.1 s but the particles live to 0.25 s, so the
        // stop action has to wait for them.
        world.Step(10);
        EXPECT_TRUE(obj && obj->activeSelf()) << "still alive";
        world.StepSeconds(0.5f);
        EXPECT_EQ(static_cast<bool>(obj), c.exists);
        if (obj) {
            EXPECT_EQ(obj->activeSelf(), c.active);
        }
        // The render world lists active effects, so both disabling and destroying take this one
        // off the list.
        EXPECT_TRUE(world.engine().render().particleEffects().size() == (c.active ? 1u : 0u));
    }
}

TEST(Particles, MaxParticlesCapsEveryEmission) {
    TestWorld world;
    ParticleEffect& fx = MakeEffect(world, [](ParticleEffect& e) {
        Burst(e, 50, 2.f);
        e.main.maxParticles = 20;
    });
    world.Step();
    EXPECT_EQ(fx.particleCount(), 20);
    // The cap counts living particles, so a full effect gains none; after Clear there is room
    // again and all 3 appear.
    fx.Emit(100);
    EXPECT_EQ(fx.particleCount(), 20);
    fx.Clear();
    fx.Emit(3);
    EXPECT_EQ(fx.particleCount(), 3);
}

TEST(Particles, ALoopingEffectKeepsItsRateUntilStopped) {
    TestWorld world;
    ParticleEffect& fx = MakeEffect(world, [](ParticleEffect& e) {
        e.main.looping = true;
        e.main.duration = 0.5f;
        e.main.startLifetime = 1.f;
        e.emission.burstCount = 0;
        e.emission.rateOverTime = 30;
    });
    // Three seconds pass six cycles of 0.5 s. Births at 30 a second and lives of 1 s balance at
    // about 30 particles.
    world.StepSeconds(3);
    EXPECT_NEAR(fx.particleCount(), 30, 2);
    EXPECT_TRUE(fx.isEmitting());
    // Stop ends isPlaying at once, while an effect whose cycle simply ran out stays playing until
    // its last particle dies.
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(fx.isEmitting());
    int before = fx.particleCount();
    world.StepSeconds(0.5f);
    EXPECT_LT(fx.particleCount(), before);
    EXPECT_GT(fx.particleCount(), 0) << "stopping lets live particles finish";
    // 1.1 s after the stop even the youngest particle is past its 1 s life.
    world.StepSeconds(0.6f);
    EXPECT_EQ(fx.particleCount(), 0);

    fx.Play();
    world.StepSeconds(1);
    // With true the living particles go at once, with no Step needed.
    fx.Stop(true);
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST(Particles, AnUpwardConeLaunchesWithinItsAngleAndGravityPullsDown) {
    TestWorld world;
    ParticleEffect& fx =
        MakeEffect(world,
                   [](ParticleEffect& e) {
                       Burst(e, 40, 2.f);
                       e.main.startSpeed = 5;
                       e.main.gravityModifier = 1;
                       e.shape.shapeType = ParticleShapeType::Cone;
                       e.shape.angle = 20;
                       // With no radius all particles start at the effect's own position, so it
                       // can be compared exactly.
                       e.shape.radius = 0;
                       e.shape.rotation = {-90, 0, 0};  // the cone's +z turned to point up
                   },
                   {3, 0, 4});
    // New particles have age 0, so gravity has not acted yet and the launch speed is still 5.
    world.Step();
    ASSERT_EQ(fx.particleCount(), 40);
    for (const Particle& p : fx.particles()) {
        float angle = std::acos(glm::dot(glm::normalize(p.velocity), vec3(0, 1, 0))) * kRad2Deg;
        EXPECT_LE(angle, 20.01f);
        EXPECT_NEAR(glm::length(p.velocity), 5, 1e-4f);
        EXPECT_EQ(p.position, vec3(3, 0, 4));
    }
    // Start speeds are kept by index. That works because the 2 s lifetime lets none die in the
    // test, so the particles keep their places.
    std::vector<float> vy;
    for (const Particle& p : fx.particles()) vy.push_back(p.velocity.y);
    // Half a second of gravity takes 9.81 × 0.5 = 4.905 off the upward speed.
    world.Step(30);
    for (size_t i = 0; i < vy.size(); ++i)
        EXPECT_NEAR(fx.particles()[i].velocity.y, vy[i] - 9.81f * 0.5f, 1e-3f);
}

// Speed, size and colour are drawn from ranges or a palette, so a different seed has something to
// change. The particles are returned as copies, because the world and its effect end with the
// function.
std::vector<Particle> RunEffect(uint32_t seed, ParticleShapeType shape) {
    TestWorld world;
    ParticleEffect& fx = MakeEffect(world, [&](ParticleEffect& e) {
        Burst(e, 16, 1.f);
        e.main.randomSeed = seed;
        e.main.startSpeed = {1, 6};
        e.main.startSize = {0.1f, 0.4f};
        e.main.startColor = ParticleColor::Pick({Color::Red(), Color::White()});
        e.shape.shapeType = shape;
        e.shape.radius = 0.5f;
    });
    world.Step(10);
    return {fx.particles().begin(), fx.particles().end()};
}

// Compares in order and exactly, without a tolerance, since a repeated run must give identical
// values. Position, size and colour are looked at, other fields are not.
bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].size != b[i].size || !(a[i].color == b[i].color))
            return false;
    return true;
}

TEST(Particles, TheSameSeedGivesTheSameParticlesAndEffectsDoNotShareAStream) {
    for (ParticleShapeType shape : {ParticleShapeType::Cone, ParticleShapeType::Sphere,
                                    ParticleShapeType::Hemisphere, ParticleShapeType::Box}) {
        EXPECT_TRUE(SameParticles(RunEffect(7, shape), RunEffect(7, shape)));
        EXPECT_FALSE(SameParticles(RunEffect(7, shape), RunEffect(8, shape)));
    }
    for (const Particle& p : RunEffect(7, ParticleShapeType::Sphere)) {
        EXPECT_TRUE(p.color.g == 0.f || p.color.g == 1.f) << "red or white, from the palette";
        EXPECT_EQ(p.color.r, 1.f);
        // startSize is the value drawn at birth; size changes with age and could leave the range.
        EXPECT_GE(p.startSize, 0.1f);
        EXPECT_LE(p.startSize, 0.4f);
    }

    // automatic seeds: two effects differ, and a fresh world repeats them exactly
    auto twoEffects = [] {
        // Neither effect names a seed. For a second world to repeat the first, the automatic seeds
        // must start afresh with each world.
        TestWorld world;
        ParticleEffect& a = MakeEffect(world, [](ParticleEffect& e) { Burst(e, 8, 1.f); });
        ParticleEffect& b = MakeEffect(world, [](ParticleEffect& e) { Burst(e, 8, 1.f); });
        world.Step(5);
        return std::pair(std::vector<Particle>(a.particles().begin(), a.particles().end()),
                         std::vector<Particle>(b.particles().begin(), b.particles().end()));
    };
    auto first = twoEffects(), second = twoEffects();
    EXPECT_FALSE(SameParticles(first.first, first.second));
    EXPECT_TRUE(SameParticles(first.first, second.first));
    EXPECT_TRUE(SameParticles(first.second, second.second));
}

TEST(Particles, ScaledEffectsFreezeInAPauseAndUnscaledOnesGoOn) {
    TestWorld world;
    ParticleEffect& game = MakeEffect(world, [](ParticleEffect& e) { Burst(e, 4, 0.5f); });
    ParticleEffect& menu = MakeEffect(world, [](ParticleEffect& e) {
        Burst(e, 4, 0.5f);
        e.main.useUnscaledTime = true;
    });
    world.Step();
    Time::SetTimeScale(0);
    // One second is twice the lifetime: the unscaled burst is gone, while the scaled one is still
    // at the age it had when the pause began.
    world.StepSeconds(1);
    EXPECT_EQ(game.particleCount(), 4);
    EXPECT_EQ(game.particles()[0].age, 0.f);
    EXPECT_EQ(menu.particleCount(), 0);
    Time::SetTimeScale(1);
}

TEST(Particles, TheStartColourColoursNewParticlesAndDisablingClears) {
    TestWorld world;
    ParticleEffect& fx = MakeEffect(world, [](ParticleEffect& e) {
        Burst(e, 3, 1.f);
        e.main.playOnAwake = false;
        // Alpha stays at 1 and size grows to double, so colour can be compared exactly and size
        // shows the particle's age.
        e.overLifetime.endAlpha = 1;
        e.overLifetime.endSize = 2;
    });
    world.Step(3);
    EXPECT_EQ(fx.particleCount(), 0) << "waits for Play";
    const Color gold = Color::Hex(0xffc83d);
    // Set after waking and before Play, which shows that the colour is read when particles are
    // born.
    fx.main.startColor = gold;
    fx.Play();
    world.Step();
    for (const Particle& p : fx.particles()) EXPECT_EQ(p.color, gold);
    // Half of the 1 s life, so the size is half way from 1 to 2 times its start.
    world.Step(30);
    for (const Particle& p : fx.particles()) EXPECT_NEAR(p.size, p.startSize * 1.5f, 1e-3f);

    fx.sceneObject().SetActive(false);
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying());
    // Set while the object is inactive, so that the next activation finds it.
    fx.main.playOnAwake = true;
    fx.sceneObject().SetActive(true);
    EXPECT_TRUE(fx.isPlaying()) << "re-activation replays an effect that plays on awake";
}

TEST(Particles, LocalSpaceParticlesMoveWithTheEffect) {
    TestWorld world;
    ParticleEffect& local = MakeEffect(world, [](ParticleEffect& e) {
        Burst(e, 2, 5.f);
        // Without speed or radius the particles stay where they were born, so any movement below
        // comes from the effect's transform.
        e.main.startSpeed = 0;
        e.shape.radius = 0;
        e.main.simulationSpace = ParticleSimulationSpace::Local;
    });
    ParticleEffect& worldFx = MakeEffect(world, [](ParticleEffect& e) {
        Burst(e, 2, 5.f);
        e.main.startSpeed = 0;
        e.shape.radius = 0;
    });
    world.Step();
    // Moved after the burst and read without another Step, so the difference lies in
    // particleToWorld alone: the local matrix carries the particles to {5, 0, 0}, and the other
    // leaves them at the origin.
    local.transform().SetPosition({5, 0, 0});
    worldFx.transform().SetPosition({5, 0, 0});
    vec3 l = vec3(local.particleToWorld() * vec4(local.particles()[0].position, 1));
    vec3 w = vec3(worldFx.particleToWorld() * vec4(worldFx.particles()[0].position, 1));
    render_test::ExpectNear(l, {5, 0, 0});
    render_test::ExpectNear(w, {0, 0, 0});
}

}  // namespace
