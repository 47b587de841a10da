/*
 * Pins a "movable" body at its first contact by changing the body itself; this component keeps no
 * state.
 */
#include "objects/BorderEffect.h"
#include "objects/ObjectTags.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

void BorderEffect::OnCollisionEnter2D(const Collision2D& collision) {
    // A tagged object without a body has nothing to freeze.
    if (!collision.gameObject->CompareTag(tags::kMovable) || !collision.rigidbody) return;
    Rigidbody2D& body = *collision.rigidbody;
    body.SetVelocity({0, 0});
    body.SetFreezeRotation(true);
    body.SetBodyType(BodyType2D::Static);
}

}  // namespace lumeko
