#pragma once
#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class Space { Self, World };

/// Placement of a scene object: local position, rotation and scale under its parent.
/// World values are derived and cached.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(vec3 p);
    quat localRotation() const { return localRotation_; }
    void SetLocalRotation(quat r);
    /// SetLocalRotation, except that nothing happens (no version grows) when the rotation it
    /// would store is the one held. True when the transform moved.
    bool ChangeLocalRotation(quat r);
    vec3 localScale() const { return localScale_; }
    void SetLocalScale(vec3 s);
    vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(Euler(degrees)); }

    vec3 position() const;
    void SetPosition(vec3 p);
    quat rotation() const;
    void SetRotation(quat r);
    vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(vec3 degrees) { SetRotation(Euler(degrees)); }
    /// World scale as the product of the local scales up the chain.
    vec3 lossyScale() const;
    /// Placement in world space and several coordinates at once.
    void SetPositionAndRotation(vec3 p, quat r);

    vec3 forward() const { return Forward(rotation()); }
    vec3 right() const { return Right(rotation()); }
    vec3 up() const { return Up(rotation()); }
    /// Turns the object so that its z axis is `dir`.
    void SetForward(vec3 dir);
    /// Turns the object so that its x axis is `dir` (shortest turn from the current one).
    void SetRight(vec3 dir);
    void SetUp(vec3 dir);

    void Translate(vec3 delta, Space relativeTo = Space::Self);
    void Rotate(vec3 eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(vec3 worldPoint, vec3 worldUp = vec3(0, 1, 0));
    void LookAt(const Transform& target, vec3 worldUp = vec3(0, 1, 0));

    const mat4& localToWorldMatrix() const;
    mat4 worldToLocalMatrix() const;
    vec3 TransformPoint(vec3 p) const;
    vec3 InverseTransformPoint(vec3 p) const;
    vec3 TransformDirection(vec3 d) const { return rotation() * d; }
    vec3 InverseTransformDirection(vec3 d) const { return glm::inverse(rotation()) * d; }
    vec3 TransformVector(vec3 v) const;

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world placement is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    const std::vector<Transform*>& children() const { return children_; }

    /// Grows whenever this transform's world placement may have changed: a reader that sees
    /// the same number as before may rely on the placement being the same.
    uint32_t version() const;
    /// Grows whenever this transform's own placement under its parent changes: its local
    /// values or its parent (not a move of an ancestor). The numbers come from one clock for all
    /// transforms, so a reader may note LocalClock() and later ask whether anything along a
    /// chain of transforms changed since.
    uint64_t localStamp() const { return localStamp_; }
    /// The latest stamp given to any transform.
    static uint64_t LocalClock();

protected:
    /// Called after the local position changed (RectTransform keeps its anchors in step).
    virtual void OnLocalPositionChanged() {}
    /// Called after SetParent changed the parent.
    virtual void OnParentChanged(Transform* oldParent, bool worldPositionStays) {}
    /// Moves without calling OnLocalPositionChanged (for placements derived from anchors).
    void SetLocalPositionSilently(vec3 p);
    void MarkDirty();

private:
    friend class SceneObject;
    friend class Scene;
    void UpdateWorld() const;
    /// Marks this transform and its subtree as moved in the world.
    void MarkWorldDirty();

    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable mat4 world_{1};
    mutable quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    // Dirty, with a version that nobody has read since it grew. Every transform below a fresh
    // one is fresh too, so marking a fresh transform again has nothing to tell anyone and stops
    // there: a subtree moved several times a frame is walked once.
    mutable bool fresh_ = false;
    uint32_t version_ = 0;
    uint64_t localStamp_ = 0;
};

/// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    vec2 min() const { return {x, y}; }
    vec2 max() const { return {x + width, y + height}; }
    vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    vec2 size() const { return {width, height}; }
    /// Inclusive on every edge.
    bool Contains(vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Placement of a UI element inside its parent rectangle. Canvas units; +y up.
///
/// The stored placement is the anchored position: the pivot's offset from the anchor
/// reference point (the anchors interpolated by the pivot). The local position follows it,
/// so when the parent rectangle changes size the element stays at the same anchored
/// position (and a stretched element changes size with it). Moving the element through the
/// Transform API (local or world position, tweens) updates the anchored position in turn.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(vec2 a);
    vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(vec2 a);
    /// Both anchors at once (one relayout).
    void SetAnchors(vec2 min, vec2 max);
    /// Normalised point of the rectangle that the position and rotation refer to.
    vec2 pivot() const { return pivot_; }
    void SetPivot(vec2 p);
    /// Size minus the part given by the anchors: the size itself when both anchors coincide.
    vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(vec2 s);
    vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(vec2 p);
    /// Lower-left corner relative to the lower-left anchor.
    vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void SetOffsetMin(vec2 v);
    /// Upper-right corner relative to the upper-right anchor.
    vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (vec2(1) - pivot_); }
    void SetOffsetMax(vec2 v);
    /// Stretches over the parent rectangle, inset by the given margins (canvas units).
    void StretchToParent(float left = 0, float right = 0, float top = 0, float bottom = 0);
    /// Sets the width or height, keeping the anchors (the size delta absorbs the change).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Width and height of the rectangle.
    vec2 rectSize() const;
    /// The rectangle in local space, relative to the pivot.
    Rect rect() const;
    /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(vec3 (&corners)[4]) const;
    /// Width and height of the parent rectangle (zero under a plain Transform or at the root).
    vec2 parentSize() const;

protected:
    void OnLocalPositionChanged() override;
    void OnParentChanged(Transform* oldParent, bool worldPositionStays) override;

private:
    vec2 anchorReference() const;
    /// Puts the local position where the anchored position says.
    void ApplyAnchoredPosition();
    /// The parent's rectangle changed: follow it, and pass it on if this size followed too.
    void OnParentRectChanged();
    void NotifyChildren();

    vec2 anchorMin_{0.5f, 0.5f};
    vec2 anchorMax_{0.5f, 0.5f};
    vec2 pivot_{0.5f, 0.5f};
    vec2 sizeDelta_{100, 100};
    vec2 anchoredPosition_{0, 0};
};

}  // namespace platform
