/*
 * Gathers the scene's pressable widgets into a list and keeps one of them focused. Refresh
 * rebuilds the list from scratch, so the focus is carried across by object, not by index. New
 * choices made by Refresh and Move go through Focus, which also records them in the history that
 * Refresh searches when the focused object is gone. Move works on the rectangles of the last
 * Refresh, so Refresh has to run first.
 */
#include "app/window/controller_focus.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {

using platform::Rect;
using platform::Ref;
using platform::SceneObject;
using platform::vec2;

namespace {

/// A point of `rect` inside the screen where a press lands on `widget` (or on something of
/// its own), trying the middle first.
std::optional<vec2> PressPoint(platform::UISystem& ui, const platform::Component& widget,
                               const Rect& rect, vec2 screen) {
    // Up to 25 points, row by row from the middle height: a widget at x 100 and 200 wide is tried
    // at x 200, 150, 250, 120, then 280.
    static constexpr float kAt[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
    for (float fy : kAt)
        for (float fx : kAt) {
            const vec2 p(rect.x + rect.width * fx, rect.y + rect.height * fy);
            if (p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) continue;
            platform::Graphic* hit = ui.Raycast(p);
            if (hit && hit->transform().IsChildOf(widget.transform())) return p;
        }
    return std::nullopt;
}

}  // namespace

// The history stays, so a later Refresh can still return to an earlier control.
void ControllerFocus::Clear() {
    controls_.clear();
    focused_ = -1;
}

void ControllerFocus::Refresh(platform::Engine& engine, int width, int height) {
    // Copied before the list is cleared, since focused() points into it.
    Ref<SceneObject> was = focused() ? focused()->object : Ref<SceneObject>();
    controls_.clear();
    focused_ = -1;
    screen_ = vec2(std::max(width, 1), std::max(height, 1));
    if (!engine.hasScene()) return;
    platform::UISystem& ui = engine.ui();
    auto consider = [&](const platform::Behaviour& widget) {
        if (!widget.isActiveAndEnabled()) return;
        std::optional<Rect> r = ui.ScreenRect(widget);
        if (!r || r->width < 1 || r->height < 1) return;
        std::optional<vec2> p = PressPoint(ui, widget, *r, screen_);
        if (!p) return;
        controls_.push_back({Ref<SceneObject>(&widget.sceneObject()), *r, *p});
    };
    for (platform::Button* b : engine.scene().FindObjectsOfType<platform::Button>())
        if (b->navigable && b->interactable()) consider(*b);
    for (platform::EventTrigger* t : engine.scene().FindObjectsOfType<platform::EventTrigger>())
        if (t->pointerEvents() & (platform::kPointerDownEvent | platform::kPointerClickEvent))
            consider(*t);

    auto indexOf = [this](const Ref<SceneObject>& o) -> int {
        if (!o) return -1;
        for (size_t i = 0; i < controls_.size(); ++i)
            if (controls_[i].object.get() == o.get()) return static_cast<int>(i);
        return -1;
    };
    // Set directly rather than through Focus, because this object is already the newest in the
    // history.
    if (int i = indexOf(was); i >= 0) {
        focused_ = i;
        return;
    }
    // Entries without a control right now are skipped but kept: with A then B focused, closing B's
    // panel focuses A, and B can still be found later.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (int i = indexOf(*it); i >= 0) {
            Focus(static_cast<size_t>(i));
            return;
        }
    if (controls_.empty()) return;
    const vec2 middle = screen_ * 0.5f;
    size_t best = 0;
    for (size_t i = 1; i < controls_.size(); ++i)
        if (glm::length(controls_[i].rect.center() - middle) <
            glm::length(controls_[best].rect.center() - middle))
            best = i;
    Focus(best);
}

void ControllerFocus::Focus(size_t index) {
    focused_ = static_cast<int>(index);
    const Ref<SceneObject>& o = controls_[index].object;
    // Drops dead references and the object's older entry, so an object is held once and the push
    // below exceeds the limit by one at most.
    std::erase_if(history_, [&](const Ref<SceneObject>& h) { return !h || h.get() == o.get(); });
    history_.push_back(o);
    if (history_.size() > kHistory) history_.erase(history_.begin());
}

// The pointer leads into the control list and goes stale at the next Refresh or Clear.
const ControllerFocus::Control* ControllerFocus::focused() const {
    return focused_ >= 0 && static_cast<size_t>(focused_) < controls_.size() ? &controls_[focused_]
                                                                             : nullptr;
}

void ControllerFocus::Move(vec2 direction) {
    const Control* from = focused();
    if (!from || glm::length(direction) < 1e-4f) return;
    const vec2 dir = glm::normalize(direction);
    const vec2 c = from->rect.center();
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (static_cast<int>(i) == focused_) continue;
        const vec2 d = controls_[i].rect.center() - c;
        const float along = glm::dot(d, dir);
        // Controls behind, level with or under a pixel ahead of the focused one are no candidates.
        if (along < 1) continue;
        // Straight ahead beats a shorter step off to the side.
        const float aside = std::abs(d.x * dir.y - d.y * dir.x);
        // Going up, a control 100 ahead and 80 aside scores 260, so one 200 straight ahead wins
        // with 200.
        const float score = along + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) Focus(static_cast<size_t>(best));
}

}  // namespace app
