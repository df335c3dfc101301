/*
 * Builds one JSON line by hand from the live scene. Json refreshes the level view first and makes
 * every scene field depend on the result: without a level they keep their fallbacks (null, none, 0
 * or an empty object). The helpers find the countdown slider and append the pressable buttons.
 */
#include "app/web/page_status.h"

#include "economy/currency/currencies_handler.h"
#include "platform/core.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

#include <fmt/format.h>

#include <cstdint>

namespace app::web {

namespace {

/// The loot countdown's slider: full at the tap, empty when the time is up.
const platform::Slider* Countdown(platform::Engine& engine) {
    if (!engine.hasScene()) return nullptr;
    platform::SceneObject* canvas = engine.scene().Find("Canvas");
    platform::Transform* t =
        canvas ? canvas->transform().Find("Safe Area/InGameUI/LootPhasePanel/TimeSlider") : nullptr;
    // A slider that is hidden counts as no countdown, so Json writes null instead of a stale
    // value.
    return t && t->sceneObject().activeInHierarchy()
               ? t->sceneObject().GetComponent<platform::Slider>()
               : nullptr;
}

/// `"name":[x,y]` for a shown button that a press at its centre reaches.
void AddButton(platform::Engine& engine, std::string& out, const char* name,
               const platform::Button* button, int height) {
    if (!button || !button->sceneObject().activeInHierarchy() || !engine.ui().IsReachable(*button))
        return;
    std::optional<platform::vec2> at = engine.ui().ScreenCenter(*button);
    if (!at) return;
    // Json starts the string with the opening brace, so a length above 1 means an earlier button
    // was written and a comma is due.
    if (out.size() > 1) out += ',';
    // The centre's y counts up from the bottom while the page counts down from the top: with a
    // height of 960, a y of 100 becomes 859.
    out += fmt::format(R"("{}":[{:.0f},{:.0f}])", name, at->x, height - 1 - at->y);
}

}  // namespace

std::string PageStatus::Json(int frames, int width, int height) {
    const bool level = view_.Refresh();
    const char* phase = "none";
    if (level) {
        // The first match wins, so if several of these are shown at once, a result outranks
        // combat, loot and the tap prompt.
        if (view_.completeShown())
            phase = "complete";
        else if (view_.failShown())
            phase = "fail";
        else if (view_.combatShown())
            phase = "combat";
        else if (view_.lootPhaseShown() || view_.timeIsUpShown())
            phase = "loot";
        else if (view_.tapToStartShown())
            phase = "tap";
    }
    std::string shown = "null", countdown = "null";
    if (auto n = level ? view_.ShownLevel() : std::nullopt) shown = std::to_string(*n);
    if (const platform::Slider* s = level ? Countdown(engine_) : nullptr)
        countdown = fmt::format("{:.4f}", s->value());
    std::string character = "null", buttons = "{";
    if (const platform::Transform* t = level ? view_.character() : nullptr)
        character = fmt::format("[{:.3f},{:.3f}]", t->position().x, t->position().z);
    if (level) {
        AddButton(engine_, buttons, "tapToStart", view_.tapToStart(), height);
        AddButton(engine_, buttons, "continue", view_.continueButton(), height);
        AddButton(engine_, buttons, "retry", view_.retryButton(), height);
        AddButton(engine_, buttons, "unlockClose", view_.unlockClose(), height);
    }
    buttons += '}';
    CurrenciesHandler* wallet = level ? CurrenciesHandler::GetInstance() : nullptr;
    // Without a wallet this is 0, so the coins field is a number in every case, never null.
    const int64_t coins = wallet ? wallet->GetAmount(CurrencyTypes::Coins) : 0;
    return fmt::format(
        R"({{"frames":{},"level":{},"coins":{},"phase":"{}","countdown":{},"character":{},)"
        R"("buttons":{},"width":{},"height":{}}})",
        frames, shown, coins, phase, countdown, character, buttons, width, height);
}

}  // namespace app::web
