/*
 * Turns pointer events into a click followed by timed repeats. Start hooks the EventTrigger;
 * pointer down runs HoldRoutine and pointer up stops it, while ButtonValues keeps the sprite in
 * step with its two flags.
 */
#include "ui/hold_button.h"

#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"

using namespace platform;

void HoldButton::ButtonValues::Show(const Sprite& sprite) {
    if (image) image->sprite = sprite;
}

void HoldButton::ButtonValues::SetInteractable(bool value) {
    if (image) image->raycastTarget = value;
    interactable = value;
    // Enabling during a press keeps the pressed sprite, so a refresh made by onClick does not show
    // the button as released.
    if (!value)
        Show(disabledImage);
    else
        Show(isPressed ? pressedImage : normalImage);
}

void HoldButton::ButtonValues::Down() {
    isPressed = true;
    Show(pressedImage);
}

void HoldButton::ButtonValues::Up() {
    isPressed = false;
    Show(interactable ? normalImage : disabledImage);
}

void HoldButton::Start() {
    EventTrigger* trigger = GetComponent<EventTrigger>();
    if (!trigger) {
        Log::Warning("HoldButton '{}': no EventTrigger on its object; one is added", name());
        trigger = &sceneObject().AddComponent<EventTrigger>();
    }
    Ref<HoldButton> self(this);
    trigger->AddListener(EventTriggerType::PointerDown, [self] {
        if (self) self->OnHoldBegin();
    });
    trigger->AddListener(EventTriggerType::PointerUp, [self] {
        if (self) self->OnHoldEnd();
    });
}

void HoldButton::OnHoldBegin() {
    if (!buttonValues.interactable) return;
    holdSequence = StartSequence(*this, HoldRoutine());
    buttonValues.Down();
}

void HoldButton::OnHoldEnd() {
    // The handle stays set after the repeats end by themselves, so a later release still restores
    // the sprite.
    if (!holdSequence) return;
    StopSequence(holdSequence);
    buttonValues.Up();
}

// Scaled time: at time scale 0 the press still fires once and the repeats wait.
Sequence HoldButton::HoldRoutine() {
    onClick.Invoke();
    co_await WaitSeconds(0.25f);
    // Both conditions are tested after each wait, so a click that disables the button ends the
    // repeats.
    while (Input::GetMouseButton(0) && buttonValues.interactable) {
        onClick.Invoke();
        co_await WaitSeconds(0.1f);
    }
}
