#pragma once
// A billboard: keeps its object parallel to the main camera's view plane.
#include "platform/core.h"

class AlwaysFaceCamera : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> camera;

    void Start() override;
    void Update() override;
};
