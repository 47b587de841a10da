// Rigidbody2D: puts its object under the control of the 2D physics.
//
// The body follows the object and the object follows the body: the physics writes the body's position (x, y;
// z is kept) and its rotation about z into the transform after every step, and a transform moved by code
// teleports the body before the next step. The colliders of this object and of its children (down to the
// next Rigidbody2D) make up the body's shape. The body exists while the component is active and enabled;
// disabling it or its object takes the body and its colliders out of the simulation and keeps the settings
// and the velocity for when it comes back.
//
// Every setter works at any time, including in contact handlers (nothing of ours runs inside the world's
// step). While the body is out of the simulation the settings are kept and applied when it comes back;
// AddForce is then ignored. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace lumeko {

class Physics2D;
namespace detail {
struct PhysicsBody;
}

class Rigidbody2D final : public Component {
public:
    BodyType2D bodyType() const { return bodyType_; }
    /// Takes effect at once; a body made static stops (its velocity becomes zero) and no longer moves.
    void SetBodyType(BodyType2D type);
    bool isKinematic() const { return bodyType_ == BodyType2D::Kinematic; }

    /// Units per second.
    Vec2 velocity() const;
    /// Ignored by static bodies.
    void SetVelocity(Vec2 v);
    /// Degrees per second, anticlockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Multiplier of the world gravity for this body (1 by default).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    /// With useAutoMass false (the default) the body weighs `mass` whatever its colliders (its inertia is
    /// that of its shapes, scaled to the mass); with true, the mass comes from the non-trigger colliders'
    /// areas times their densities, and mass() reads that (0 before the colliders are built). A mass of 0
    /// or less is refused with an error line. Kinematic and static bodies keep the setting but ignore it.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool automatic);

    /// Locks the rotation (angular velocity stays zero).
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool frozen);

    /// Damping of the linear and angular velocity, per second (0 by default).
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    /// Pushes the body at its centre of mass; see ForceMode2D. Only dynamic bodies respond; wakes the body.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    /// The body's own pose (the same as the transform's after a step).
    Vec2 position() const;
    /// Degrees.
    float rotation() const;
    bool IsAwake() const;
    void WakeUp();
    /// Lets the body rest (it wakes on a contact, a force or a velocity change).
    void Sleep();
    /// Whether the body is in the simulation (the component is active and enabled).
    bool isSimulated() const { return body_ != nullptr; }

    ~Rigidbody2D() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;

    BodyType2D bodyType_ = BodyType2D::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool useAutoMass_ = false;
    bool freezeRotation_ = false;
    float linearDrag_ = 0;
    float angularDrag_ = 0;
    Vec2 velocity_;                 // kept while out of the simulation
    float angularVelocity_ = 0;     // degrees per second, likewise
    Physics2D* physics_ = nullptr;  // while simulated
    detail::PhysicsBody* body_ = nullptr;
};

}  // namespace lumeko
