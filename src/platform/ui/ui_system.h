#pragma once
// Routes this frame's pointer presses and releases to the topmost raycast-target widget
// (placeholder until the UI widgets land).
namespace platform {

class InputState;

class UISystem {
public:
    void ProcessPointer(const InputState& input);
    void OnSceneUnloaded();
};

}  // namespace platform
