/*
 * Looks up the scene's panel on demand, and fills the texts of a chosen entry before turning the
 * panel on.
 */
#include "ui/info_panel.h"

#include "platform/ui/text_label.h"

#include <fmt/format.h>

using namespace platform;

InfoPanel* InfoPanel::GetInstance() {
    // Awake leaves Instance alone, so the first call does the search. Without an engine or scene
    // the result is null, and callers must test it.
    if (!Instance) {
        if (Engine* e = Engine::currentOrNull(); e && e->hasScene())
            Instance = e->scene().FindObjectOfType<InfoPanel>(true);
    }
    return Instance.get();
}

void InfoPanel::ShowPanel(int i, int from, int to) {
    // With two entries, 0 and 1 pass while -1 and 2 stop here.
    if (i < 0 || i >= static_cast<int>(infos.size())) {
        Log::Error("InfoPanel '{}': no entry {} (it has {})", name(), i, infos.size());
        return;
    }
    if (labelText) labelText->SetText(infos[static_cast<size_t>(i)].label);
    if (descriptionText) descriptionText->SetText(infos[static_cast<size_t>(i)].description);
    if (levelFromText) levelFromText->SetText(fmt::format("Level {}", from));
    if (levelToText) levelToText->SetText(fmt::format("Level {}", to));
    if (panel) panel->SetActive(true);
}

void InfoPanel::OnTutorialStarted() {
    Close();
}

void InfoPanel::Close() {
    if (panel) panel->SetActive(false);
}
