/*
 * Sets the chosen trigger on each enable; without an animator, nothing happens.
 */
#include "content/cards/trigger_on_enable.h"

#include "platform/animation/animator.h"

namespace content::cards {

void TriggerOnEnable::OnEnable() {
    if (animator) animator->SetTrigger(trigger);
}

}  // namespace content::cards
