#include "player/target_finder.h"

#include "platform/physics/collider.h"
#include "player/char_controller.h"

#include <algorithm>

using namespace platform;

// Enemies are listed once per entry into the volume (duplicates are harmless: the nearest-target
// search picks among entries and the character sweeps destroyed ones); boxes only once.
void TargetFinder::OnTriggerEnter(Collider& other) {
    CharController* character = CharController::charController.get();
    if (!character) return;
    auto& targets = character->targets;
    Ref<Transform> t(&other.transform());
    if (other.CompareTag("Enemy")) {
        targets.push_back(t);
    } else if (other.CompareTag("Box")) {
        if (std::find(targets.begin(), targets.end(), t) == targets.end()) targets.push_back(t);
    }
}

void TargetFinder::OnTriggerExit(Collider& other) {
    CharController* character = CharController::charController.get();
    if (!character) return;
    if (!other.CompareTag("Enemy") && !other.CompareTag("Box")) return;
    auto& targets = character->targets;
    auto it = std::find(targets.begin(), targets.end(), Ref<Transform>(&other.transform()));
    if (it != targets.end()) targets.erase(it);
}
