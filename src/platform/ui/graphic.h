#pragma once
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class RectTransform;

/// Something drawn in a UI rectangle: an Image or a TextLabel. Drawn, and hit by the pointer
/// when `raycastTarget` is set, while its object is active and the component is enabled.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    /// Whether pointer presses stop at this graphic. Off, they pass through to what is below.
    bool raycastTarget = true;

    /// A state colour multiplied into `color` when drawing (the pressed and disabled looks of
    /// a Button); white when no control drives it.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }
    /// `color` × `stateTint`: what the front end draws.
    Color drawColor() const;

    /// The object's RectTransform; nullptr on an object that is not a UI object.
    RectTransform* rectTransform() const;

private:
    Color stateTint_ = Color::White();
};

}  // namespace platform
