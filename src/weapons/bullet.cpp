/*
 * Moves the shot along its own forward axis each frame and ends it at its first contact with an
 * enemy, a box or the surroundings.
 */
#include "weapons/bullet.h"

#include "enemies/box.h"
#include "enemies/enemy.h"
#include "platform/physics/collider.h"

using namespace platform;

void Bullet::Update() {
    Transform& t = transform();
    // Speed is per second: 20 at a 0.02 s frame moves 0.4.
    t.SetPosition(t.position() + t.forward() * speed * Time::deltaTime());
}

void Bullet::OnTriggerEnter(Collider& other) {
    // Several contacts of one physics step arrive together; only the first one counts.
    if (sceneObject().destroyQueued()) return;
    SceneObject& hit = other.sceneObject();
    if (hit.CompareTag("Enemy")) {
        // The collider may sit on a child of the enemy, so the search goes up through the parents.
        if (Enemy* enemy = hit.GetComponentInParent<Enemy>()) enemy->TakeDamage(damage);
        Destroy(sceneObject());
    } else if (hit.CompareTag("Box")) {
        if (Box* box = hit.GetComponentInParent<Box>()) box->TakeDamage(damage, &transform());
        Destroy(sceneObject());
    } else if (hit.CompareTag("Env")) {
        Destroy(sceneObject());
    }
}
