#pragma once
// Removes its object a set time after its first frame.
#include "platform/core.h"

class DestroyAfterDelay : public platform::Behaviour {
public:
    float delay = 0;
    void Start() override;
};
