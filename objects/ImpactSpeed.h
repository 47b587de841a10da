// How hard a contact was: the speed at which the two bodies met.
#pragma once

#include "platform/physics/Collision2D.h"

namespace lumeko {

/// The length of (other body's velocity - own velocity) as they met; against fixed scenery, the length of
/// the own velocity. Collision2D keeps the velocities from before the step resolved the contact: read
/// after it, a body that hit a wall would already be at rest and no contact would ever count as hard.
inline float ImpactSpeed(const Collision2D& collision) { return collision.relativeVelocity.Magnitude(); }

}  // namespace lumeko
