/*
 * Makes the 2D physics components known to the global type registry, so that scene content can
 * name them and set their fields. RegisterPhysicsTypes starts a builder for each component; the
 * colliders go through AddCollider, which attaches what they share before the caller chains what
 * is their own. The strings are the keys that content uses, so renaming one breaks the scenes that
 * mention it.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsSettings2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/RadialForceField2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

namespace {

// T must derive from Collider2D, because the accessors bound here are the base class's. The
// builder is handed back so that the caller can go on chaining, as BoxCollider2D does with its
// size.
template <class T>
TypeBuilder<T> AddCollider(const char* name) {
    auto b = TypeRegistry::Global().Add<T>(name);
    b.Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
        .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
        .Property("friction", &Collider2D::friction, &Collider2D::SetFriction)
        .Property("bounciness", &Collider2D::bounciness, &Collider2D::SetBounciness)
        .Property("density", &Collider2D::density, &Collider2D::SetDensity)
        .Property("beltSpeed", &Collider2D::beltSpeed, &Collider2D::SetBeltSpeed);
    return b;
}

}  // namespace

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Global();
    r.Add<Rigidbody2D>("Rigidbody2D")
        .Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
        .Property("useAutoMass", &Rigidbody2D::useAutoMass, &Rigidbody2D::SetUseAutoMass)
        .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
        .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
        .Property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::SetFreezeRotation)
        .Property("linearDrag", &Rigidbody2D::linearDrag, &Rigidbody2D::SetLinearDrag)
        .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
        .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity)
        .Property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity);

    AddCollider<BoxCollider2D>("BoxCollider2D").Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
    AddCollider<CircleCollider2D>("CircleCollider2D")
        .Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
    AddCollider<PolygonCollider2D>("PolygonCollider2D")
        .Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
    AddCollider<EdgeCollider2D>("EdgeCollider2D")
        .Property("points", &EdgeCollider2D::points, &EdgeCollider2D::SetPoints);

    // Bound straight to public members, without setters: the physics reads these values at each
    // step, so a change needs nothing else done.
    r.Add<RadialForceField2D>("RadialForceField2D")
        .Field("magnitude", &RadialForceField2D::magnitude)
        .Field("forceMode", &RadialForceField2D::forceMode)
        .Field("falloff", &RadialForceField2D::falloff)
        .Field("distanceScale", &RadialForceField2D::distanceScale)
        .Field("drag", &RadialForceField2D::drag)
        .Field("angularDrag", &RadialForceField2D::angularDrag);

    // Goes through the setter, since SetGravity also has to apply the value while the component is
    // in the world.
    r.Add<PhysicsSettings2D>("PhysicsSettings2D")
        .Property("gravity", &PhysicsSettings2D::gravity, &PhysicsSettings2D::SetGravity);
}

}  // namespace lumeko
