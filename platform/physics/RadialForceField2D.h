// RadialForceField2D: pushes the dynamic bodies inside its area along the line from its centre (what a bomb
// carries).
//
// The area is the union of the trigger colliders on the field's own object (a field without one pushes
// nothing); the centre is the object's world position. After every physics step, each dynamic body with a
// non-trigger collider overlapping the area gets, once per field, at its centre of mass,
//     magnitude × falloff(distance × distanceScale)  along (body centre − field centre), normalised,
// in `forceMode` (a positive magnitude pushes away, a negative one pulls in; a body exactly at the centre
// gets no push), and its velocities are damped by `drag` and `angularDrag` per second (v × 1 / (1 + step ×
// drag)). A force acts over the next step; an impulse at once. Every field may be changed at any time and is
// read at each step.
#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace lumeko {

class Physics2D;

class RadialForceField2D : public Component {
public:
    ~RadialForceField2D() override;

    float magnitude = 0;  // force (units × mass / s²) or impulse (units × mass / s)
    ForceMode2D forceMode = ForceMode2D::Force;
    ForceFalloff2D falloff = ForceFalloff2D::Constant;
    float distanceScale = 1;
    float drag = 0;         // per second, on the bodies inside
    float angularDrag = 0;  // per second, likewise

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    Physics2D* physics_ = nullptr;
};

}  // namespace lumeko
