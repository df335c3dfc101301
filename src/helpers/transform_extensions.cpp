/*
 * Removes children in a loop driven by the transform's live child count, and changes single
 * coordinates by reading the whole vector, altering a copy and setting it back. The coordinate
 * setters share one helper and differ only in the property and the axis index.
 */
#include "helpers/transform_extensions.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

#include <algorithm>

namespace Vardo::Helpers {

namespace {

// Works on a by-value copy; axis must be 0, 1 or 2, for x, y or z.
platform::vec3 With(platform::vec3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

}  // namespace

void TransformExtensions::ClearChildren(platform::Transform& transform, int remainingChildCount,
                                        bool fromTop, bool clearImmidiate) {
    // A negative count is taken as 0, so the loop body runs only while there is a child to fetch.
    const int keep = std::max(remainingChildCount, 0);
    while (transform.childCount() > keep) {
        const int before = transform.childCount();
        // With 5 children and 2 to keep, fromTop takes index 0 three times and leaves the last
        // two; otherwise indices 4, 3 and 2 go and the first two stay.
        platform::Transform* child = transform.GetChild(fromTop ? 0 : before - 1);
        platform::SceneObject& object = child->sceneObject();
        // as a root the child would become active in the hierarchy (OnEnable on a doomed
        // object) if this transform is inactive; keep it inactive instead
        if (!object.activeInHierarchy()) object.SetActive(false);
        child->SetParent(nullptr);
        // Each pass must lower the count or the loop would never end, so a child that stays
        // attached stops the call and is not destroyed.
        if (transform.childCount() >= before) {
            platform::Log::Error("ClearChildren: '{}' could not be detached from '{}'", object.name,
                                 transform.name());
            return;
        }
        if (clearImmidiate)
            object.scene().DestroyImmediate(object);
        else
            object.scene().Destroy(object);
    }
}

void TransformExtensions::SetPosX(platform::Transform& t, float x) {
    t.SetPosition(With(t.position(), 0, x));
}
void TransformExtensions::SetPosY(platform::Transform& t, float y) {
    t.SetPosition(With(t.position(), 1, y));
}
void TransformExtensions::SetPosZ(platform::Transform& t, float z) {
    t.SetPosition(With(t.position(), 2, z));
}

void TransformExtensions::SetLocalPosX(platform::Transform& t, float x) {
    t.SetLocalPosition(With(t.localPosition(), 0, x));
}
void TransformExtensions::SetLocalPosY(platform::Transform& t, float y) {
    t.SetLocalPosition(With(t.localPosition(), 1, y));
}
void TransformExtensions::SetLocalPosZ(platform::Transform& t, float z) {
    t.SetLocalPosition(With(t.localPosition(), 2, z));
}

void TransformExtensions::SetScaleX(platform::Transform& t, float x) {
    t.SetLocalScale(With(t.localScale(), 0, x));
}
void TransformExtensions::SetScaleY(platform::Transform& t, float y) {
    t.SetLocalScale(With(t.localScale(), 1, y));
}
void TransformExtensions::SetScaleZ(platform::Transform& t, float z) {
    t.SetLocalScale(With(t.localScale(), 2, z));
}

}  // namespace Vardo::Helpers
