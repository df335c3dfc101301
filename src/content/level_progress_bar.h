#pragma once
// Shows how far the level has come on the progress bar under the level number: the first half
// fills with the loot countdown, the second with the wave beaten. It reads the level
// controller and writes only the bar.
#include "platform/core.h"

namespace platform {
class Slider;
}

namespace content {

class LevelProgressBar : public platform::Behaviour {
public:
    platform::Ref<platform::Slider> bar;

    void Update() override;
};

}  // namespace content
