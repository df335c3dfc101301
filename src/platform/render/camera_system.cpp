/*
 * Cameras, virtual cameras and brains are held here as plain, non-owning pointers, and each listed
 * object stores its system and its index in the list. Those two fields make removal constant-time
 * and let an object see whether it is still registered, so they must change together with the
 * lists. List order shifts on removal, which is why the selections below break ties by slot or
 * activation stamp instead of position.
 */
#include "platform/render/camera_system.h"

#include "platform/registry_list.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene_object.h"
#include "platform/time.h"

#include <algorithm>

namespace platform {

CameraSystem::CameraSystem() {
    cameras_.reserve(8);
    virtualCameras_.reserve(16);
    brains_.reserve(4);
}

CameraSystem::~CameraSystem() {
    // Clears the back pointers, so a component that outlives the system does not call into it from
    // its destructor.
    OnSceneUnloaded();
}

void CameraSystem::LateUpdate(float deltaTime) {
    // The states must be finished before the second loop, because the brains read them. Indexing
    // with a fresh size() on every pass stays valid if a list grows during a call.
    for (size_t i = 0; i < virtualCameras_.size(); ++i) virtualCameras_[i]->UpdateState(deltaTime);
    float unscaled = Time::unscaledDeltaTime();
    for (size_t i = 0; i < brains_.size(); ++i) brains_[i]->ManualUpdate(deltaTime, unscaled);
}

void CameraSystem::OnSceneUnloaded() {
    // Everything unregistered itself in OnDisable; whatever is left belonged to the old scene.
    for (Camera* c : cameras_) c->system_ = nullptr, c->systemIndex_ = -1;
    // The index has to return to -1 as well: DenseAdd ignores an item whose index is 0 or more, so
    // a stale one would block a later registration.
    for (VirtualCamera* v : virtualCameras_) v->system_ = nullptr, v->systemIndex_ = -1;
    for (CameraBrain* b : brains_) b->system_ = nullptr, b->systemIndex_ = -1;
    cameras_.clear();
    virtualCameras_.clear();
    brains_.clear();
}

Camera* CameraSystem::main() const {
    static const Tag kMainCamera = Tag::Get("MainCamera");
    Camera* best = nullptr;
    // Among several tagged cameras the lowest slot wins, whatever the list order.
    for (Camera* c : cameras_)
        if (c->sceneObject().tag() == kMainCamera && (!best || c->slot() < best->slot())) best = c;
    return best;
}

void CameraSystem::GetCamerasByDepth(std::vector<Camera*>& out) const {
    out.assign(cameras_.begin(), cameras_.end());
    // std::sort does not keep the order of equal elements, so the slot comparison is what stops
    // cameras of equal depth from swapping places.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth < b->depth || (a->depth == b->depth && a->slot() < b->slot());
    });
}

VirtualCamera* CameraSystem::SelectLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_) {
        // With priorities 10, 10 and 5 and stamps 3, 7 and 9, the second camera wins: the stamp
        // counts only between equal priorities.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp_ > best->activationStamp_))
            best = v;
    }
    return best;
}

// The outgoing camera of a running blend does not count as live unless another brain has it as its
// target.
bool CameraSystem::IsLive(const VirtualCamera& vcam) const {
    for (const CameraBrain* b : brains_)
        if (b->activeVirtualCamera() == &vcam) return true;
    return false;
}

void CameraSystem::Register(Camera& c) {
    c.system_ = this;
    detail::DenseAdd(cameras_, c, [](Camera& x) -> int32_t& { return x.systemIndex_; });
}
void CameraSystem::Unregister(Camera& c) {
    detail::DenseRemove(cameras_, c, [](Camera& x) -> int32_t& { return x.systemIndex_; });
    c.system_ = nullptr;
}

void CameraSystem::Register(VirtualCamera& v) {
    v.system_ = this;
    // The stamp is taken only when the camera is not listed yet, so registering twice does not
    // make it newer. It must come before DenseAdd, which sets the index.
    if (v.systemIndex_ < 0) v.activationStamp_ = ++activations_;
    detail::DenseAdd(virtualCameras_, v,
                     [](VirtualCamera& x) -> int32_t& { return x.systemIndex_; });
}
void CameraSystem::Unregister(VirtualCamera& v) {
    detail::DenseRemove(virtualCameras_, v,
                        [](VirtualCamera& x) -> int32_t& { return x.systemIndex_; });
    v.system_ = nullptr;
}

void CameraSystem::Register(CameraBrain& b) {
    b.system_ = this;
    detail::DenseAdd(brains_, b, [](CameraBrain& x) -> int32_t& { return x.systemIndex_; });
}
void CameraSystem::Unregister(CameraBrain& b) {
    detail::DenseRemove(brains_, b, [](CameraBrain& x) -> int32_t& { return x.systemIndex_; });
    // Cleared so that the brain's destructor skips a second removal after OnDisable.
    b.system_ = nullptr;
}

}  // namespace platform
