// What a component is told when a physics contact begins (Component::OnCollisionEnter2D).
//
// Every pointer is valid for the duration of the call only: keep a Ref<> to anything needed later.
#pragma once

#include "platform/engine/Assert.h"
#include "platform/engine/Math.h"

namespace lumeko {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;   // world position, midway between the two surfaces
    Vec2 normal;  // unit, pointing from the other collider towards this one (the way this one is pushed)
};

struct Collision2D {
    /// The other collider of the contact.
    Collider2D* collider = nullptr;
    /// The other collider's body; nullptr when it is fixed scenery (an object with colliders and no body).
    Rigidbody2D* rigidbody = nullptr;
    /// The other body's object, or the other collider's object when it has no body.
    GameObject* gameObject = nullptr;
    /// This side's collider and its body (nullptr for scenery).
    Collider2D* ownCollider = nullptr;
    Rigidbody2D* ownRigidbody = nullptr;
    /// The other body's velocity minus this one's, in units per second, as they were when the contact
    /// began, before the step resolved it (the bodies' velocity() in the handler is the after-step value).
    /// A body without a Rigidbody2D counts as still, so for scenery this is minus this body's velocity.
    Vec2 relativeVelocity;
    /// One or two points (two when flat faces meet).
    int contactCount = 0;
    ContactPoint2D contacts[2];

    const ContactPoint2D& GetContact(int index) const {
        LUMEKO_ASSERT(index == 0 || (index > 0 && index < contactCount), "GetContact: no contact point at that index",
                      "ask contactCount first; points are numbered from 0");
        return contacts[index < 0 || index > 1 ? 0 : index];
    }
};

}  // namespace lumeko
