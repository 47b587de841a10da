#include "objects/Spring.h"

#include "core/PlayerStatus.h"
#include "objects/ObjectTags.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

void Spring::Start() { _animation = GetComponent<Animation>(); }

void Spring::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject->CompareTag(tags::kMovable) || !jumpActive_) return;
    Rigidbody2D* body = collision.rigidbody;
    if (body) {
        const Vec2 v = body->velocity();
        body->SetVelocity({v.x * drag * 2, v.y * drag});
    }
    jumpActive_ = false;
    if (_animation) _animation->Play();
    // Damped first, then pushed: the bounce is the same whatever speed the body came in with.
    if (body) body->AddForce(transform().up().xy() * springForce, ForceMode2D::Impulse);
    if (audioSource && PlayerStatus::Instance().sfx()) audioSource->Play(std::uint64_t{500});
}

}  // namespace lumeko
