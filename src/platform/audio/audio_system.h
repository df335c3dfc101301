#pragma once
// Plays audio sources through a backend; silent when headless (placeholder until audio lands).
namespace platform {

class AudioSystem {
public:
    void Update();
    void OnSceneUnloaded();
};

}  // namespace platform
