/*
 * Publishes the panel registry on waking and hides panels on request.
 */
#include "level/custom_ui_manager.h"

void CustomUIManager::Awake() {
    instance = this;
}

void CustomUIManager::ClosePanel(platform::SceneObject* panel) {
    if (panel) panel->SetActive(false);
}
