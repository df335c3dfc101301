/*
 * Reads the input stick as a direction and moves the base and knob images to show it. Awake stores
 * the base's resting place; ShowThumb, HideThumb and LateUpdate go through PlaceVisuals, which
 * puts the base first and then the knob relative to it. While a thumb is shown, the knob follows
 * its pixel offset instead of Direction.
 */
#include "platform/ui/joystick.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

#include <cmath>

namespace platform {

vec2 Joystick::Direction() const {
    vec2 d = glm::clamp(Input::stick(), vec2(-1), vec2(1));
    if (!(d.x == d.x && d.y == d.y)) return vec2(0);  // NaN from a driver
    // Beyond the dead zone the value is not rescaled: with deadZone 0.2, a length of 0.25 stays
    // 0.25.
    return glm::length(d) < deadZone ? vec2(0) : d;
}

void Joystick::Awake() {
    if (Image* bg = background.get())
        if (RectTransform* rt = bg->rectTransform()) restPosition_ = rt->anchoredPosition();
}

void Joystick::ShowThumb(vec2 originPixel, vec2 thumbPixel) {
    thumbShown_ = true;
    origin_ = originPixel;
    thumb_ = thumbPixel;
    PlaceVisuals();
}

void Joystick::HideThumb() {
    thumbShown_ = false;
    PlaceVisuals();
}

float Joystick::radiusPixels() const {
    if (Image* bg = background.get())
        if (auto r = Engine::current().ui().ScreenRect(*bg); r && r->width > 0)
            return r->width * 0.5f;
    return Screen::width() * 0.1f;
}

void Joystick::LateUpdate() {
    PlaceVisuals();
}

void Joystick::PlaceVisuals() {
    Image* bg = background.get();
    Image* knob = handle.get();
    RectTransform* bgRect = bg ? bg->rectTransform() : nullptr;
    const vec2 dir = Direction();
    const bool visible = !hideWhenIdle || thumbShown_ || dir != vec2(0);
    // The images are switched, not their objects, so a joystick on the same object keeps running.
    if (bg) bg->SetEnabled(visible);
    if (knob) knob->SetEnabled(visible);
    if (!visible || !bgRect) return;

    UISystem& ui = Engine::current().ui();
    if (thumbShown_) {
        bgRect->SetPosition(ui.ScreenToWorld(*bg, origin_));
    } else if (bgRect->anchoredPosition() != restPosition_) {
        // Undoes the move made for a thumb, once the visuals are shown without one.
        bgRect->SetAnchoredPosition(restPosition_);
    }
    RectTransform* knobRect = knob ? knob->rectTransform() : nullptr;
    if (!knobRect) return;
    // Knob offset in the background's own units, so it scales with the background.
    float reach = bgRect->rect().width * 0.5f * handleRange;
    vec2 offset = dir * reach;
    if (thumbShown_) {
        float r = radiusPixels();
        vec2 d = thumb_ - origin_;
        float len = glm::length(d);
        // Limits the thumb to the circle: with r = 100, an offset of 150 pixels shrinks to 100,
        // which puts the knob at full reach.
        if (r > 0 && len > r) d *= r / len;
        offset = r > 0 ? d / r * reach : vec2(0);
    }
    // Needs the base in its final place, since the offset is turned into a world position through
    // it.
    vec3 centre = bgRect->TransformPoint(vec3(bgRect->rect().center() + offset, 0));
    knobRect->SetPosition(centre);
}

}  // namespace platform
