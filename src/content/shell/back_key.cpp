/*
 * Turns an Escape press into at most one button click.
 */
#include "content/shell/back_key.h"

#include "platform/input.h"
#include "platform/ui/button.h"

using namespace platform;

namespace content::shell {

namespace {
bool Click(const Ref<Button>& b) {
    if (!b || !b->sceneObject().activeInHierarchy() || !b->interactable()) return false;
    b->onClick.Invoke();  // stops if a listener destroys the button
    return true;
}
}  // namespace

void BackKey::Update() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    // Stops at the first Click that returns true: with the card panel and resume both pressable,
    // only the panel closes.
    Click(cardPanelClose) || Click(cardScreensClose) || Click(resume) || Click(pause) ||
        Click(leave);
}

}  // namespace content::shell
