/*
 * Sets the filled fraction of an image.
 */
#include "platform/ui/image.h"

namespace platform {

void Image::SetFillAmount(float amount) {
    // NaN is unequal to itself and becomes 0.
    fillAmount_ = amount == amount ? Clamp01(amount) : 0;
}

}  // namespace platform
