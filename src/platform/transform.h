#pragma once
#include "platform/component.h"
#include "platform/math.h"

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

    /// Grows whenever this transform's world placement may have changed.
    uint32_t version() const { return version_; }

protected:
    /// Called after the local position changed (RectTransform keeps its anchors in step).
    virtual void OnLocalPositionChanged() {}
    void MarkDirty();

private:
    friend class SceneObject;
    friend class Scene;
    void UpdateWorld() const;

    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable mat4 world_{1};
    mutable quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
};

/// Placement of a UI element inside its parent rectangle. Canvas units; +y up.
class RectTransform : public Transform {
public:
    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 sizeDelta{100, 100};

    vec2 anchoredPosition() const;
    void SetAnchoredPosition(vec2 p);
    /// Width and height of the rectangle.
    vec2 rectSize() const;
    /// The rectangle in local space (x, y of the lower-left corner, then width, height).
    vec4 rect() const;

protected:
    void OnLocalPositionChanged() override {}

private:
    vec2 anchorReference() const;
};

}  // namespace platform
