/*
 * Plays the bot's pointer: a press goes down in one call and is lifted by the next Tick, so the
 * game sees the button held in between. Both ways of pressing go through Press, which also
 * restarts the cooldown.
 */
#include "app/sim/bot_finger.h"

#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace app::sim {

namespace {
constexpr int kCooldownFrames = 8;
}

bool BotFinger::Tick() {
    // The releasing Tick leaves the cooldown alone; it takes eight more to run down.
    if (pressing_) {
        engine_.input().ReleasePointer(0);
        pressing_ = false;
        return true;
    }
    if (cooldownFrames_ > 0) --cooldownFrames_;
    return false;
}

// A widget without a Button passes if it is active and reachable.
bool BotFinger::CanPress(Component* widget) {
    if (!widget || !widget->sceneObject().activeInHierarchy()) return false;
    if (!engine_.ui().IsReachable(*widget)) return false;
    if (auto* button = widget->GetComponent<Button>(); button && !button->interactable())
        return false;
    return true;
}

bool BotFinger::TryPress(Component* widget) {
    if (busy() || !CanPress(widget)) return false;
    std::optional<vec2> at = engine_.ui().ScreenCenter(*widget);
    return at && Press(*at);
}

bool BotFinger::TryPressAt(vec2 pixel) {
    if (busy() || engine_.ui().IsPointerOverUI(pixel)) return false;
    return Press(pixel);
}

bool BotFinger::Press(vec2 pixel) {
    InputState& input = engine_.input();
    input.SetPointerPosition(pixel);
    input.PressPointer(0);
    pressing_ = true;
    cooldownFrames_ = kCooldownFrames;
    return true;
}

}  // namespace app::sim
