/*
 * Schedules its own object's removal from Start, so changing delay later has no effect.
 */
#include "enemies/destroy_after_delay.h"

void DestroyAfterDelay::Start() {
    platform::Destroy(sceneObject(), delay);
}
