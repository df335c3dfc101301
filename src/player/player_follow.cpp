/*
 * Saves the world rotation once and writes it back in every LateUpdate.
 */
#include "player/player_follow.h"

void PlayerFollow::Start() {
    spawnRot = transform().rotation();
}

void PlayerFollow::LateUpdate() {
    transform().SetRotation(spawnRot);
}
