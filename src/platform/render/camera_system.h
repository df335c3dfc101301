#pragma once
// The registry of enabled cameras, virtual cameras and brains, and the camera step of the
// frame: after every LateUpdate, each active virtual camera computes its shot, then each
// brain places its camera. Components register themselves from OnEnable to OnDisable.
#include <cstdint>
#include <vector>

namespace platform {

class Camera;
class VirtualCamera;
class CameraBrain;

class CameraSystem {
public:
    CameraSystem();
    ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    /// After every LateUpdate: virtual cameras compute their shots, brains place the cameras.
    void LateUpdate(float deltaTime);
    void OnSceneUnloaded();

    /// The first enabled camera tagged "MainCamera", or nullptr.
    Camera* main() const;
    /// Enabled cameras on active objects (any order).
    const std::vector<Camera*>& cameras() const { return cameras_; }
    /// The enabled cameras in drawing order: ascending depth, ties by object slot (stable from
    /// frame to frame). Reuses `out`'s storage.
    void GetCamerasByDepth(std::vector<Camera*>& out) const;
    /// Active, enabled virtual cameras (any order).
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    /// The highest-priority active virtual camera, ties to the most recently activated.
    VirtualCamera* SelectLive() const;
    /// Some brain shows `vcam` (alone or as its blend target).
    bool IsLive(const VirtualCamera& vcam) const;

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(VirtualCamera& vcam);
    void Unregister(VirtualCamera& vcam);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);

private:
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<CameraBrain*> brains_;
    uint64_t activations_ = 0;
};

}  // namespace platform
