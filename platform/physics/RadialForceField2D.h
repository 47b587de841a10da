// RadialForceField2D: pushes the dynamic bodies inside its area along the line from its centre.
//
// The area is the union of the trigger colliders on the field's own object; the centre is the object's
// world position. Every physics step, each dynamic body with a (non-trigger) collider overlapping the area
// gets, once per field, at its centre of mass, the force
//     magnitude × falloff(distance × distanceScale)  along (body centre − field centre), normalised,
// in `forceMode` (a positive magnitude pushes away, a negative one pulls in; a body exactly at the centre
// gets no push), and its velocities are damped by `drag` and `angularDrag` per second. All fields may be
// changed at any time; they are read at each step. Overlaps are those the physics found at the previous
// step.
#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace lumeko {

class Physics2D;

class RadialForceField2D : public Component {
public:
    float magnitude = 0;
    ForceMode2D forceMode = ForceMode2D::Force;
    ForceFalloff2D falloff = ForceFalloff2D::Constant;
    float distanceScale = 1;
    float drag = 0;
    float angularDrag = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Physics2D* physics_ = nullptr;
};

}  // namespace lumeko
