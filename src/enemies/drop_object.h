#pragma once
// An experience pickup (tag "Drop").
#include "enemies/drop.h"

class DropObject : public Drop {
public:
    float exp = 0;
    /// Shown above the pickup when it arrives.
    platform::Prefab popup;

    void Update() override { Drop::Update(); }
};
