/*
 * Passes a shot along in steps: the trigger's contact calls fire, which makes the ball dynamic,
 * and a launcher notices that change in a fixed step and gives the ball its speed. Cannon and
 * launcher share no call, only the ball's body type. The ball times its own removal from what it
 * touches.
 */
#include "objects/Cannon.h"

#include "core/PlayerStatus.h"
#include "objects/ObjectTags.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

void Cannon::Start() {
    if (cannonTrigger) cannonTrigger->_cannon = this;
}

void Cannon::fire() {
    // A ball already destroyed (it hit something and vanished) has nothing left to release.
    if (!cannonBall) return;
    cannonBall->SetBodyType(BodyType2D::Dynamic);
    cannonBall->SetGravityScale(hasGunBehaviour ? 0.f : 1.f);
}

void CannonTrigger::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.gameObject->CompareTag(tags::kMovable) && _cannon) _cannon->fire();
}

void CannonBall::OnCollisionEnter2D(const Collision2D& collision) {
    const GameObject& other = *collision.gameObject;
    if (other.CompareTag(tags::kMovable) || other.CompareTag(tags::kDestroyable))
        GameObject::Destroy(gameObject(), 0.1f);
    else if (!other.CompareTag(tags::kCannon))
        GameObject::Destroy(gameObject(), 5.f);
}

void CannonLauncher::FixedUpdate() {
    if (launched_) return;
    const auto* cannon = GetComponent<Cannon>();
    // The Cannon must sit on the launcher's own object. Until its ball turns dynamic, launched_
    // stays false and the next fixed step looks again.
    if (!cannon || !cannon->cannonBall || cannon->cannonBall->bodyType() != BodyType2D::Dynamic) return;
    launched_ = true;
    cannon->cannonBall->SetVelocity(transform().right().xy() * speed);
    if (audioSource && PlayerStatus::Instance().sfx()) audioSource->Play();
}

}  // namespace lumeko
