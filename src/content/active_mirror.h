#pragma once
// Shows another object exactly while this one is active: a part of a screen that must draw
// earlier (under other widgets) than the screen's own object can.
#include "platform/core.h"

namespace content {

class ActiveMirror : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> mirror;

    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    void Show(bool shown) {
        if (platform::SceneObject* o = mirror.get()) o->SetActive(shown);
    }
};

}  // namespace content
