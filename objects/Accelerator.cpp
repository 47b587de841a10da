/*
 * Handles each entry of a "movable" body in one callback: the push first, then the particles and
 * the sound, which still play when the collider has no body.
 */
#include "objects/Accelerator.h"

#include "core/PlayerStatus.h"
#include "objects/ObjectTags.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace lumeko {

void Accelerator::OnEnable() { acceleratorAnimator = GetComponent<Animator>(); }

void Accelerator::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag(tags::kMovable)) return;
    if (Rigidbody2D* body = other.attachedRigidbody()) {
        // Clearing the old velocity makes the exit speed independent of the entry speed.
        body->SetVelocity({0, 0});
        body->AddForce(transform().right().xy() * (force * 1000 * Time::deltaTime()), ForceMode2D::Force);
    }
    // The count is checked first because GetChild(0) needs a child to exist.
    if (gameObject().childCount() > 0)
        if (auto* particles = gameObject().GetChild(0).GetComponent<ParticleSystem>()) particles->Play();
    if (audioSource && PlayerStatus::Instance().sfx()) audioSource->Play();
}

}  // namespace lumeko
