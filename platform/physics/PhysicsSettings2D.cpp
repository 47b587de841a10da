/*
 * Stores a gravity vector and hands it to the current physics world on waking and at each later
 * set.
 */
#include "platform/physics/PhysicsSettings2D.h"

#include "platform/physics/Physics2D.h"

namespace lumeko {

void PhysicsSettings2D::SetGravity(Vec2 gravity) {
    gravity_ = gravity;
    if (awake_) Physics2D::Current().SetWorldGravity(gravity_);
}

void PhysicsSettings2D::Awake() {
    awake_ = true;
    Physics2D::Current().SetWorldGravity(gravity_);
}

}  // namespace lumeko
