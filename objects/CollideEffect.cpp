/*
 * Compares each contact's impact speed with a limit and, above it, spawns a brief flash turned to
 * the surface that was hit. The flash's own component settles its sound when it starts.
 */
#include "objects/CollideEffect.h"

#include <cmath>

#include "core/PlayerStatus.h"
#include "objects/ImpactSpeed.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

void CollideEffect::Start() { _rigidbody = GetComponent<Rigidbody2D>(); }

void CollideEffect::OnCollisionEnter2D(const Collision2D& collision) {
    if (ImpactSpeed(collision) > Threshold(collision.rigidbody != nullptr)) ShowCollisionLight(collision);
}

void CollideEffect::ShowCollisionLight(const Collision2D& collision) {
    // At least one contact point is needed, since GetContact(0) gives both the place and the
    // normal.
    if (!light || collision.contactCount < 1) return;
    const ContactPoint2D& contact = collision.GetContact(0);
    GameObject& flash = GameObject::Instantiate(*light);
    flash.transform().SetPosition({contact.point.x, contact.point.y, 0});
    // The turn about z that takes the world's up (0, 1) onto the normal.
    constexpr float kDegrees = 57.29577951308232f;
    // For a normal of (1, 0) this is atan2(-1, 0), or -90 degrees: a clockwise quarter turn from
    // up to right.
    flash.transform().SetRotation(Quat::AngleZ(std::atan2(-contact.normal.x, contact.normal.y) * kDegrees));
    GameObject::Destroy(flash, 0.1f);
}

void CollisionLight::Start() {
    if (audioSource && !PlayerStatus::Instance().sfx()) audioSource->mute = true;
}

}  // namespace lumeko
