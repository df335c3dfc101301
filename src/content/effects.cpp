/*
 * Describes each visual effect as a set of particle settings and wraps it in a Prefab, whose
 * function creates the object only when the effect is spawned. Most go through OneShot, which
 * forces a single run with removal at the end and adds an optional sound. ConfettiRain builds its
 * own object, because it loops and lives on the UI canvas. Settings are copied into the prefab, so
 * one prefab can be spawned repeatedly with the same look.
 */
#include "content/effects.h"

#include "content/look.h"
#include "content/sounds.h"
#include "persistence/save_load_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_effect.h"
#include "platform/scene.h"

#include <string>

using namespace platform;

namespace content::effects {

namespace {

/// Every module of an effect, written as one value.
struct EffectLook {
    // The empty braces keep each module's own defaults, so an effect names only what differs.
    // Designated initialisers must follow the order of these fields.
    ParticleMainModule main{};
    ParticleEmissionModule emission{};
    ParticleShapeModule shape{};
    ParticleLifetimeModule overLifetime{};
    ParticleRendererModule renderer{};
};

/// Sparks and flashes: added to what lies behind them and lit by themselves.
constexpr ParticleRendererModule kGlow{.blendMode = BlendMode::Additive, .emissive = true};

/// A cue played once by the effect; the player's volume setting is read when it spawns.
struct EffectCue {
    // Null means a silent effect: OneShot then adds no AudioSource.
    AudioClipPtr clip;
    // The effect's own loudness, later multiplied by the player's setting.
    float volume = 0;
};

/// A one-shot effect: plays on awake, sounds its cue and removes its object once done.
Prefab OneShot(std::string name, EffectLook look, EffectCue cue = {}) {
    // These three are set after the caller's look arrives, so they win over whatever it holds. The
    // sound source sits on the same object and goes when the object is removed.
    look.main.looping = false;
    look.main.playOnAwake = true;
    look.main.stopAction = ParticleStopAction::Destroy;
    // Name, look and cue are captured by value because the prefab outlives this call; references
    // would dangle by the time it spawns.
    return Prefab(name, [name, look, cue](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject(name);
        ParticleEffect& fx = o.AddComponent<ParticleEffect>();
        fx.main = look.main;
        fx.emission = look.emission;
        fx.shape = look.shape;
        fx.overLifetime = look.overLifetime;
        fx.renderer = look.renderer;
        if (cue.clip) {
            AudioSource& source = o.AddComponent<AudioSource>();
            source.SetClip(cue.clip);
            // Scales the cue by the saved volume: a 0.6 cue at a setting of 0.5 plays at 0.3.
            source.SetVolume(cue.volume * SaveLoadManager::GetSoundVolume());
            source.playOnAwake = true;
        }
        return o;
    });
}

}  // namespace

Prefab HitSpark(Color color) {
    // Sparks are tinted between white and the target's colour. The fastest, at 7 units a second
    // for 0.32 seconds, gets about 2.2 units away, which keeps the burst close to the blow.
    return OneShot("HitSpark",
                   {.main = {.duration = 0.2f,
                             .startLifetime = {0.18f, 0.32f},
                             .startSpeed = {3.5f, 7.f},
                             .startSize = {0.12f, 0.22f},
                             .startColor = ParticleColor::Between(Color::White(), color),
                             .gravityModifier = 0.6f},
                    .emission = {.burstCount = 10},
                    .shape = {.shapeType = ParticleShapeType::Sphere, .radius = 0.15f},
                    .overLifetime = {.endSize = 0.3f},
                    .renderer = kGlow},
                   {sounds::Hit(), 0.6f});
}

Prefab BoxBreak(Color chips, Color dust) {
    // Chips are solid spinning cubes, not glowing sparks, and each takes one of three colours
    // instead of a blend. Turning the hemisphere by -90 degrees about x points it upwards; the
    // strong gravity then pulls the chips back down.
    return OneShot("BoxBreak",
                   {.main = {.duration = 0.3f,
                             .startLifetime = {0.5f, 0.9f},
                             .startSpeed = {4.f, 9.f},
                             .startSize = {0.15f, 0.32f},
                             .startSpin = {-360.f, 360.f},
                             .startColor = ParticleColor::Pick({chips, dust, Color::White()}),
                             .gravityModifier = 1.4f},
                    .emission = {.burstCount = 22},
                    .shape = {.shapeType = ParticleShapeType::Hemisphere,
                              .radius = 0.5f,
                              .rotation = vec3(-90, 0, 0)},
                    .overLifetime = {.endSize = 0.4f, .endAlpha = 0.2f},
                    .renderer = {.renderMode = ParticleRenderMode::Mesh,
                                 .mesh = Mesh::Cube,
                                 .blendMode = BlendMode::Opaque}},
                   {sounds::Break(), 0.7f});
}

Prefab EnemyDeath() {
    // Negative gravity lets the puffs drift up while drag slows their first push. No glow renderer
    // is given, so they keep the default one.
    return OneShot("EnemyDeath",
                   {.main = {.duration = 0.3f,
                             .startLifetime = {0.45f, 0.8f},
                             .startSpeed = {2.5f, 6.5f},
                             .startSize = {0.35f, 0.7f},
                             .startColor = ParticleColor::Pick(
                                 {palette::kEnemy, Color::White(), Color::Hex(0xFFB3A8)}),
                             .gravityModifier = -0.15f},
                    .emission = {.burstCount = 26},
                    .shape = {.shapeType = ParticleShapeType::Sphere, .radius = 0.4f},
                    .overLifetime = {.endSize = 1.6f, .drag = 2.5f}},
                   {sounds::EnemyDown(), 0.6f});
}

Prefab CharacterHurt() {
    // The burst is centred 1.1 units above the spawn point, so the caller can pass the position of
    // the feet.
    return OneShot("CharacterHurt",
                   {.main = {.duration = 0.2f,
                             .startLifetime = {0.25f, 0.45f},
                             .startSpeed = {2.f, 5.f},
                             .startSize = {0.18f, 0.3f},
                             .startColor = ParticleColor::Between(palette::kUiRed, Color::White())},
                    .emission = {.burstCount = 12},
                    .shape = {.shapeType = ParticleShapeType::Sphere,
                              .radius = 0.3f,
                              .position = vec3(0, 1.1f, 0)},
                    .renderer = kGlow},
                   {sounds::Hit(), 0.8f});
}

Prefab PowerUpAura() {
    // A stream, not a burst: 40 a second over 0.4 seconds gives about 16 particles. Local
    // simulation space makes them follow the object they are attached to; in world space they
    // would trail behind a running character. The cone starts one unit below the spawn point and
    // points up.
    return OneShot(
        "PowerUpAura",
        {.main = {.duration = 0.4f,
                  .startLifetime = {0.5f, 0.8f},
                  .startSpeed = {1.5f, 3.f},
                  .startSize = {0.12f, 0.22f},
                  .startColor = ParticleColor::Between(palette::kExperience, Color::White()),
                  .simulationSpace = ParticleSimulationSpace::Local},
         .emission = {.burstCount = 0, .rateOverTime = 40},
         .shape = {.shapeType = ParticleShapeType::Cone,
                   .angle = 10,
                   .radius = 0.5f,
                   .position = vec3(0, -1.f, 0),
                   .rotation = vec3(-90, 0, 0)},
         .renderer = kGlow},
        {sounds::Pickup(), 0.5f});
}

Prefab PowerUpBurst() {
    // No cue is passed, so this burst is silent.
    return OneShot("PowerUpBurst",
                   {.main = {.duration = 0.2f,
                             .startLifetime = {0.25f, 0.4f},
                             .startSpeed = {2.5f, 4.5f},
                             .startSize = {0.15f, 0.25f},
                             .startColor = palette::kExperience},
                    .emission = {.burstCount = 14},
                    .shape = {.shapeType = ParticleShapeType::Sphere, .radius = 0.2f},
                    .renderer = kGlow});
}

Prefab MuzzleFlash() {
    // The cone is left unrotated so that it sprays along the spawned object's forward axis; the
    // spawner has to orient it like the muzzle. Particles last at most 0.12 seconds, so flashes of
    // rapid fire hardly overlap.
    return OneShot(
        "MuzzleFlash",
        {.main = {.duration = 0.05f,
                  .startLifetime = {0.06f, 0.12f},
                  .startSpeed = {3.f, 8.f},
                  .startSize = {0.15f, 0.3f},
                  .startColor = ParticleColor::Between(Color::Hex(0xFFF3B0), Color::Hex(0xFF9F1C))},
         .emission = {.burstCount = 7},
         .shape = {.shapeType = ParticleShapeType::Cone, .angle = 18, .radius = 0.03f},
         .renderer = kGlow},
        {sounds::GunShot(), 0.45f});
}

Prefab UpgradeSparkle() {
    // An upward cone with negative gravity, so the sparkles keep rising and do not fall back.
    return OneShot("UpgradeSparkle",
                   {.main = {.duration = 0.3f,
                             .startLifetime = {0.5f, 0.9f},
                             .startSpeed = {2.f, 4.f},
                             .startSize = {0.15f, 0.28f},
                             .startColor = ParticleColor::Pick(
                                 {palette::kGold, Color::White(), palette::kUiBlue}),
                             .gravityModifier = -0.3f},
                    .emission = {.burstCount = 20},
                    .shape = {.shapeType = ParticleShapeType::Cone,
                              .angle = 30,
                              .radius = 0.6f,
                              .rotation = vec3(-90, 0, 0)},
                    .renderer = kGlow},
                   {sounds::Upgrade(), 0.5f});
}

Prefab ConfettiRain(float canvasWidth, float canvasHeight) {
    return Prefab("ConfettiRain", [canvasWidth, canvasHeight](Scene& s) -> SceneObject& {
        // Created as a UI object, so every size and speed below is in canvas units, which is why
        // they are hundreds of times larger than in the world effects.
        SceneObject& o = s.CreateUIObject("ConfettiRain");
        o.rectTransform()->SetSizeDelta(vec2(canvasWidth, canvasHeight));
        ParticleEffect& fx = o.AddComponent<ParticleEffect>();
        fx.main.duration = 2.f;
        // Looping leaves out the self-removal of the other effects; whoever spawns the confetti
        // has to deactivate or destroy it.
        fx.main.looping = true;
        fx.main.playOnAwake = true;
        fx.main.startLifetime = {2.5f, 3.5f};
        fx.main.startSpeed = {500.f, 1100.f};
        fx.main.startSize = {34.f, 60.f};
        fx.main.startSpin = {-360.f, 360.f};
        fx.main.startRotation = {0.f, 360.f};
        fx.main.startColor = ParticleColor::Pick(
            {palette::kUiRed, palette::kGold, palette::kUiBlue, palette::kUiGreen});
        // Gravity is scaled up to match canvas units; a world-sized factor such as 1.4 would
        // hardly show beside speeds of 500 and more.
        fx.main.gravityModifier = 60.f;
        // Leaves headroom: 45 a second living up to 3.5 seconds is about 158 pieces, and two
        // bursts of 30 bring that to about 218.
        fx.main.maxParticles = 400;
        fx.emission.burstCount = 30;
        fx.emission.rateOverTime = 45;
        fx.shape.shapeType = ParticleShapeType::Box;
        fx.shape.boxSize = vec3(canvasWidth, 10, 1);
        // Places the strip on the top edge, measured from the centre: a canvas 1920 high gives y =
        // 960. The 90 degree turn below aims it downwards.
        fx.shape.position = vec3(0, canvasHeight * 0.5f, 0);
        fx.shape.rotation = vec3(90, 0, 0);
        fx.overLifetime.endAlpha = 0.6f;
        fx.overLifetime.drag = 0.6f;
        fx.renderer.renderMode = ParticleRenderMode::Mesh;
        fx.renderer.mesh = Mesh::Quad;
        fx.renderer.blendMode = BlendMode::Transparent;
        return o;
    });
}

}  // namespace content::effects
