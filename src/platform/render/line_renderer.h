#pragma once
// A polyline drawn as a ribbon through its points, textured along its length with the main
// texture of its material (scale and offset included, so an instance can scroll it).
#include "platform/render/renderer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

/// Which way the ribbon faces.
enum class LineAlignment : uint8_t {
    View,        ///< toward the camera
    TransformZ,  ///< along the object's z axis (turn the object to lay the line flat)
};

/// How u runs along the line.
enum class LineTextureMode : uint8_t {
    Stretch,  ///< u from 0 at the first point to 1 at the last
    Tile,     ///< u grows by 1 per world unit of length
};

class LineRenderer final : public Renderer {
public:
    LineRenderer();

    /// Points are world positions; otherwise they are in the object's local space.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    /// Colours multiplied with the material's colour, from the first point to the last.
    Color startColor = Color::White();
    Color endColor = Color::White();
    LineAlignment alignment = LineAlignment::View;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    /// Joins the last point back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows (new points at the origin) or shrinks the point list; a negative count is 0.
    void SetPositionCount(int count);
    /// Sets point `index`; an index outside the list is logged and ignored.
    void SetPosition(int index, vec3 position);
    /// Point `index`, or the origin for an index outside the list.
    vec3 GetPosition(int index) const;
    void SetPositions(std::span<const vec3> positions);
    std::span<const vec3> positions() const { return positions_; }
    /// Point `index` in world space, whatever useWorldSpace says.
    vec3 GetWorldPosition(int index) const;

private:
    std::vector<vec3> positions_;
};

}  // namespace platform
