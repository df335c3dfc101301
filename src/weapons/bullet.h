#pragma once
// A shot: flies straight ahead and damages the first enemy or box whose trigger it enters.
#include "platform/core.h"

class Bullet : public platform::Behaviour {
public:
    float speed = 0;
    float damage = 0;
    float rotationSpeed = 0;
    platform::Ref<platform::Transform> target;
    platform::vec3 lookPos{0};

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
