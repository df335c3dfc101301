/*
 * Multiplies a graphic's colour by its state tint, alpha included, and looks up the rectangle on
 * its object.
 */
#include "platform/ui/graphic.h"

#include "platform/scene_object.h"

namespace platform {

Color Graphic::drawColor() const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a};
}

RectTransform* Graphic::rectTransform() const {
    return sceneObject().rectTransform();
}

}  // namespace platform
