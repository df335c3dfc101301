#pragma once
// The Escape key as a phone's back button: it closes what lies on top (the card detail panel,
// then the card screens), resumes from the pause panel, pauses a level in play, or leaves a
// scene that has a way back. It acts by
// clicking the on-screen control that does the same, and only one that a player could press
// now (shown and interactable), so the key never does what the screen does not offer.
#include "platform/core.h"

namespace platform {
class Button;
}

namespace content::shell {

class BackKey : public platform::Behaviour {
public:
    /// In the order they are tried.
    platform::Ref<platform::Button> cardPanelClose;
    platform::Ref<platform::Button> cardScreensClose;
    platform::Ref<platform::Button> resume;
    platform::Ref<platform::Button> pause;
    /// The scene's way back to where it was opened from.
    platform::Ref<platform::Button> leave;

    void Update() override;
};

}  // namespace content::shell
