#pragma once
// Fires an animator trigger each time its object becomes active: panels that are simply
// switched on (the information panel) still pop in every time.
#include "platform/core.h"

#include <string>

namespace platform {
class Animator;
}

namespace content::cards {

class TriggerOnEnable : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> animator;
    std::string trigger = "show";

    void OnEnable() override;
};

}  // namespace content::cards
