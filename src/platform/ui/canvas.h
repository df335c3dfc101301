#pragma once
// A canvas is the root of a UI tree. Screen-space canvases cover the screen: their
// RectTransform is driven to the screen size divided by the scale factor, centred on the
// origin, so the world placement of their UI is canvas space (origin at the canvas centre,
// +y up, canvas units). Pixels map to canvas space as pixel = screen / 2 + point × scale.
#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>

namespace platform {

class Camera;
class CanvasScaler;
class RectTransform;

enum class RenderMode : uint8_t {
    /// Drawn over the 3D view, on top of every camera-space canvas.
    ScreenSpaceOverlay,
    /// Covers the screen like an overlay canvas; drawn before overlay canvases.
    ScreenSpaceCamera,
    /// A rectangle placed in the 3D world by its transform; drawn by the 3D pass.
    WorldSpace,
};

class Canvas : public Behaviour {
public:
    Canvas();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher orders draw on top and get the pointer first; equal orders keep creation order.
    int sortingOrder = 0;
    /// The camera of a camera-space or world-space canvas. Only world-space canvases need one
    /// (to be reached by the pointer); until it is set they are drawn but not interactive.
    Ref<Camera> worldCamera;
    /// Distance of a camera-space canvas in front of its camera.
    float planeDistance = 100;

    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    /// No enabled canvas above it. A nested canvas is part of its root canvas's tree.
    bool isRootCanvas() const;
    /// Canvas units to pixels: the scaler's factor for the current screen, 1 without one
    /// and for world-space canvases.
    float scaleFactor() const;
    RectTransform* rectTransform() const;
    /// Creation order among canvases (breaks sorting-order ties).
    uint64_t serial() const { return serial_; }

    /// Sizes and centres a root screen-space canvas for the current screen. The UI system
    /// runs it every frame; it is cheap when nothing changed.
    void Refresh();

    /// A pixel (origin bottom-left) as a point in canvas space.
    vec2 ScreenToCanvasPoint(vec2 pixel) const;
    vec2 CanvasToScreenPoint(vec2 canvasPoint) const;
    /// A pixel as a world-space point of this canvas's plane (screen-space canvases).
    vec3 ScreenToWorldPoint(vec2 pixel) const;
    /// A world-space point of this canvas's UI as a pixel (screen-space canvases).
    vec2 WorldToScreenPoint(vec3 world) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t serial_;
};

}  // namespace platform
