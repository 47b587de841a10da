/*
 * Runs the bomb as a chain of delayed steps: contact, fuse, push, removal.
 */
#include "objects/Bomb.h"

#include "objects/ObjectTags.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/RadialForceField2D.h"

namespace lumeko {

void Bomb::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject->CompareTag(tags::kMovable) || Explode_started) return;
    Explode_started = true;
    // The method is named by text, so renaming Explode means changing this string too.
    Invoke("Explode", 0.1f);
}

void Bomb::Explode() {
    if (auto* field = GetComponent<RadialForceField2D>()) field->magnitude = 1000;
    GameObject::Destroy(gameObject(), 0.3f);
}

}  // namespace lumeko
