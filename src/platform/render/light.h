#pragma once
// The key light of a scene: a directional light shining along its object's forward axis, with
// the ambient fill that lights what the key light misses.
#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>

namespace platform {

class RenderWorld;

enum class LightType : uint8_t { Directional, Point };

class Light final : public Behaviour {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::Hex(0xfff4e5);
    float intensity = 1.f;
    /// Reach of a point light in world units.
    float range = 10.f;
    /// The fill colour added everywhere (sky light); read from the scene's main light.
    Color ambientColor = Color::Hex(0x8a93a8);
    /// 0 no contact shadows … 1 black ones.
    float shadowStrength = 0.45f;

    /// The direction the light travels (its object's forward axis).
    vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    RenderWorld* world_ = nullptr;
    int32_t worldIndex_ = -1;
};

}  // namespace platform
