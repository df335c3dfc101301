#include "content/effects.h"

#include "content/look.h"
#include "content/sounds.h"
#include "persistence/save_load_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_effect.h"
#include "platform/scene.h"

using namespace platform;

namespace content::effects {

namespace {

/// A one-shot effect object: plays on awake and removes itself when done.
ParticleEffect& OneShot(SceneObject& o) {
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    fx.main.looping = false;
    fx.main.playOnAwake = true;
    fx.main.stopAction = ParticleStopAction::Destroy;
    return fx;
}

/// A cue played once by the effect; the player's volume setting is read when it spawns.
void Cue(SceneObject& o, const AudioClipPtr& clip, float volume) {
    AudioSource& source = o.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetVolume(volume * SaveLoadManager::GetSoundVolume());
    source.playOnAwake = true;
}

}  // namespace

Prefab HitSpark(Color color) {
    return Prefab("HitSpark", [color](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("HitSpark");
        ParticleEffect& fx = OneShot(o);
        fx.main.duration = 0.2f;
        fx.main.startLifetime = {0.18f, 0.32f};
        fx.main.startSpeed = {3.5f, 7.f};
        fx.main.startSize = {0.12f, 0.22f};
        fx.main.startColor = ParticleColor::Between(Color::White(), color);
        fx.main.gravityModifier = 0.6f;
        fx.emission.burstCount = 10;
        fx.shape.shapeType = ParticleShapeType::Sphere;
        fx.shape.radius = 0.15f;
        fx.overLifetime.endSize = 0.3f;
        fx.renderer.blendMode = BlendMode::Additive;
        fx.renderer.emissive = true;
        Cue(o, sounds::Hit(), 0.6f);
        return o;
    });
}

Prefab BoxBreak(Color chips, Color dust) {
    return Prefab("BoxBreak", [chips, dust](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("BoxBreak");
        ParticleEffect& fx = OneShot(o);
        fx.main.duration = 0.3f;
        fx.main.startLifetime = {0.5f, 0.9f};
        fx.main.startSpeed = {4.f, 9.f};
        fx.main.startSize = {0.15f, 0.32f};
        fx.main.startSpin = {-360.f, 360.f};
        fx.main.startColor = ParticleColor::Pick({chips, dust, Color::White()});
        fx.main.gravityModifier = 1.4f;
        fx.emission.burstCount = 22;
        fx.shape.shapeType = ParticleShapeType::Hemisphere;
        fx.shape.rotation = vec3(-90, 0, 0);
        fx.shape.radius = 0.5f;
        fx.overLifetime.endSize = 0.4f;
        fx.overLifetime.endAlpha = 0.2f;
        fx.renderer.renderMode = ParticleRenderMode::Mesh;
        fx.renderer.mesh = Mesh::Cube;
        fx.renderer.blendMode = BlendMode::Opaque;
        Cue(o, sounds::Break(), 0.7f);
        return o;
    });
}

Prefab EnemyDeath() {
    return Prefab("EnemyDeath", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("EnemyDeath");
        ParticleEffect& fx = OneShot(o);
        fx.main.duration = 0.3f;
        fx.main.startLifetime = {0.45f, 0.8f};
        fx.main.startSpeed = {2.5f, 6.5f};
        fx.main.startSize = {0.35f, 0.7f};
        fx.main.startColor =
            ParticleColor::Pick({palette::kEnemy, Color::White(), Color::Hex(0xFFB3A8)});
        fx.main.gravityModifier = -0.15f;
        fx.emission.burstCount = 26;
        fx.shape.shapeType = ParticleShapeType::Sphere;
        fx.shape.radius = 0.4f;
        fx.overLifetime.endSize = 1.6f;
        fx.overLifetime.drag = 2.5f;
        Cue(o, sounds::EnemyDown(), 0.6f);
        return o;
    });
}

Prefab CharacterHurt() {
    return Prefab("CharacterHurt", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("CharacterHurt");
        ParticleEffect& fx = OneShot(o);
        fx.main.duration = 0.2f;
        fx.main.startLifetime = {0.25f, 0.45f};
        fx.main.startSpeed = {2.f, 5.f};
        fx.main.startSize = {0.18f, 0.3f};
        fx.main.startColor = ParticleColor::Between(palette::kUiRed, Color::White());
        fx.emission.burstCount = 12;
        fx.shape.shapeType = ParticleShapeType::Sphere;
        fx.shape.position = vec3(0, 1.1f, 0);
        fx.shape.radius = 0.3f;
        fx.renderer.blendMode = BlendMode::Additive;
        fx.renderer.emissive = true;
        Cue(o, sounds::Hit(), 0.8f);
        return o;
    });
}

Prefab PowerUpAura() {
    return Prefab("PowerUpAura", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("PowerUpAura");
        ParticleEffect& fx = OneShot(o);
        fx.main.duration = 0.4f;
        fx.main.startLifetime = {0.5f, 0.8f};
        fx.main.startSpeed = {1.5f, 3.f};
        fx.main.startSize = {0.12f, 0.22f};
        fx.main.startColor = ParticleColor::Between(palette::kExperience, Color::White());
        fx.main.simulationSpace = ParticleSimulationSpace::Local;
        fx.emission.burstCount = 0;
        fx.emission.rateOverTime = 40;
        fx.shape.shapeType = ParticleShapeType::Cone;
        fx.shape.rotation = vec3(-90, 0, 0);
        fx.shape.angle = 10;
        fx.shape.radius = 0.5f;
        fx.shape.position = vec3(0, -1.f, 0);
        fx.renderer.blendMode = BlendMode::Additive;
        fx.renderer.emissive = true;
        Cue(o, sounds::Pickup(), 0.5f);
        return o;
    });
}

Prefab PowerUpBurst() {
    return Prefab("PowerUpBurst", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("PowerUpBurst");
        ParticleEffect& fx = OneShot(o);
        fx.main.duration = 0.2f;
        fx.main.startLifetime = {0.25f, 0.4f};
        fx.main.startSpeed = {2.5f, 4.5f};
        fx.main.startSize = {0.15f, 0.25f};
        fx.main.startColor = palette::kExperience;
        fx.emission.burstCount = 14;
        fx.shape.shapeType = ParticleShapeType::Sphere;
        fx.shape.radius = 0.2f;
        fx.renderer.blendMode = BlendMode::Additive;
        fx.renderer.emissive = true;
        return o;
    });
}

Prefab MuzzleFlash() {
    return Prefab("MuzzleFlash", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("MuzzleFlash");
        ParticleEffect& fx = OneShot(o);
        fx.main.duration = 0.05f;
        fx.main.startLifetime = {0.06f, 0.12f};
        fx.main.startSpeed = {3.f, 8.f};
        fx.main.startSize = {0.15f, 0.3f};
        fx.main.startColor = ParticleColor::Between(Color::Hex(0xFFF3B0), Color::Hex(0xFF9F1C));
        fx.emission.burstCount = 7;
        fx.shape.shapeType = ParticleShapeType::Cone;
        fx.shape.angle = 18;
        fx.shape.radius = 0.03f;
        fx.renderer.blendMode = BlendMode::Additive;
        fx.renderer.emissive = true;
        Cue(o, sounds::GunShot(), 0.45f);
        return o;
    });
}

Prefab UpgradeSparkle() {
    return Prefab("UpgradeSparkle", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("UpgradeSparkle");
        ParticleEffect& fx = OneShot(o);
        fx.main.duration = 0.3f;
        fx.main.startLifetime = {0.5f, 0.9f};
        fx.main.startSpeed = {2.f, 4.f};
        fx.main.startSize = {0.15f, 0.28f};
        fx.main.startColor =
            ParticleColor::Pick({palette::kGold, Color::White(), palette::kUiBlue});
        fx.main.gravityModifier = -0.3f;
        fx.emission.burstCount = 20;
        fx.shape.shapeType = ParticleShapeType::Cone;
        fx.shape.rotation = vec3(-90, 0, 0);
        fx.shape.angle = 30;
        fx.shape.radius = 0.6f;
        fx.renderer.blendMode = BlendMode::Additive;
        fx.renderer.emissive = true;
        Cue(o, sounds::Upgrade(), 0.5f);
        return o;
    });
}

Prefab ConfettiRain(float canvasWidth, float canvasHeight) {
    return Prefab("ConfettiRain", [canvasWidth, canvasHeight](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateUIObject("ConfettiRain");
        o.rectTransform()->SetSizeDelta(vec2(canvasWidth, canvasHeight));
        ParticleEffect& fx = o.AddComponent<ParticleEffect>();
        fx.main.duration = 2.f;
        fx.main.looping = true;
        fx.main.playOnAwake = true;
        fx.main.startLifetime = {2.5f, 3.5f};
        fx.main.startSpeed = {500.f, 1100.f};
        fx.main.startSize = {34.f, 60.f};
        fx.main.startSpin = {-360.f, 360.f};
        fx.main.startRotation = {0.f, 360.f};
        fx.main.startColor = ParticleColor::Pick(
            {palette::kUiRed, palette::kGold, palette::kUiBlue, palette::kUiGreen});
        fx.main.gravityModifier = 60.f;
        fx.main.maxParticles = 400;
        fx.emission.burstCount = 30;
        fx.emission.rateOverTime = 45;
        fx.shape.shapeType = ParticleShapeType::Box;
        fx.shape.boxSize = vec3(canvasWidth, 10, 1);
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
