/*
 * Enters the field in the current physics world while enabled, remembering that world so that
 * removal, on disable or destruction, reaches the same one.
 */
#include "platform/physics/RadialForceField2D.h"

#include "platform/physics/Physics2D.h"

namespace lumeko {

RadialForceField2D::~RadialForceField2D() {
    if (physics_) physics_->RemoveField(*this);
}

void RadialForceField2D::OnEnable() {
    physics_ = &Physics2D::Current();
    physics_->AddField(*this);
}

void RadialForceField2D::OnDisable() {
    if (physics_) physics_->RemoveField(*this);
    physics_ = nullptr;
}

}  // namespace lumeko
