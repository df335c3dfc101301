#include "helpers/transform_extensions.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

#include <algorithm>

namespace Vardo::Helpers {

void TransformExtensions::ClearChildren(platform::Transform& transform, int remainingChildCount,
                                        bool fromTop, bool clearImmidiate) {
    const int keep = std::max(remainingChildCount, 0);
    while (transform.childCount() > keep) {
        const int before = transform.childCount();
        platform::Transform* child = transform.GetChild(fromTop ? 0 : before - 1);
        platform::SceneObject& object = child->sceneObject();
        // as a root the child would become active in the hierarchy (OnEnable on a doomed
        // object) if this transform is inactive; keep it inactive instead
        if (!object.activeInHierarchy()) object.SetActive(false);
        child->SetParent(nullptr);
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
    platform::vec3 p = t.position();
    p.x = x;
    t.SetPosition(p);
}
void TransformExtensions::SetPosY(platform::Transform& t, float y) {
    platform::vec3 p = t.position();
    p.y = y;
    t.SetPosition(p);
}
void TransformExtensions::SetPosZ(platform::Transform& t, float z) {
    platform::vec3 p = t.position();
    p.z = z;
    t.SetPosition(p);
}

void TransformExtensions::SetLocalPosX(platform::Transform& t, float x) {
    platform::vec3 p = t.localPosition();
    p.x = x;
    t.SetLocalPosition(p);
}
void TransformExtensions::SetLocalPosY(platform::Transform& t, float y) {
    platform::vec3 p = t.localPosition();
    p.y = y;
    t.SetLocalPosition(p);
}
void TransformExtensions::SetLocalPosZ(platform::Transform& t, float z) {
    platform::vec3 p = t.localPosition();
    p.z = z;
    t.SetLocalPosition(p);
}

void TransformExtensions::SetScaleX(platform::Transform& t, float x) {
    platform::vec3 s = t.localScale();
    s.x = x;
    t.SetLocalScale(s);
}
void TransformExtensions::SetScaleY(platform::Transform& t, float y) {
    platform::vec3 s = t.localScale();
    s.y = y;
    t.SetLocalScale(s);
}
void TransformExtensions::SetScaleZ(platform::Transform& t, float z) {
    platform::vec3 s = t.localScale();
    s.z = z;
    t.SetLocalScale(s);
}

}  // namespace Vardo::Helpers
