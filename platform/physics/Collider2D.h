// Collider2D: the shape of an object for the 2D physics; the base of the box, circle, polygon and edge
// colliders.
//
// A collider belongs to the nearest Rigidbody2D on its object or an ancestor; with none, its object is fixed
// scenery (a static body of its own that follows the object's transform when code moves it). While that
// Rigidbody2D is disabled the collider is out of the simulation. The shape is measured in the collider
// object's local space (offset, then the object's transform, scale included) and built before the next step
// or query after the collider is enabled; the setters below rebuild it, and so does a change of the body
// object's scale. Moving a child collider relative to its body, or re-parenting it, takes effect when the
// collider is enabled again or its shape is changed.
//
// Contacts and trigger entries need a dynamic body on at least one side (a kinematic body entering scenery
// reports nothing). A trigger reports OnTriggerEnter2D to both sides when another collider starts to overlap it, once
// per entry, and never takes part in contacts; two triggers ignore each other. Triggers add no mass. A disabled
// collider, or one on an inactive object, is out of the simulation and reports nothing, not even for what
// happened earlier in the same step. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsTypes.h"

class b2Fixture;

namespace lumeko {

class Physics2D;
class Rigidbody2D;
namespace detail {
struct PhysicsBody;
}

/// One piece of a collider's outline in the collider object's local space, before the offset.
struct ColliderShape2D {
    enum class Kind { Polygon, Circle, Chain };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon (any simple outline, convex or not, either winding) or open chain
    Vec2 center;               // circle only
    float radius = 0;          // circle only
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// Shift of the shape in the object's local space (before its scale).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Coulomb friction, 0.4 by default; two colliders mix as sqrt(a × b). Applies to contacts that begin
    /// afterwards.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution 0..1, 0 by default; two colliders take the larger. Applies to contacts that begin afterwards.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    /// Mass per square unit, 1 by default; used when the body's useAutoMass is on.
    float density() const { return density_; }
    void SetDensity(float density);
    /// Units per second at which the surface moves under what touches it, clockwise round the outline like
    /// a belt on its rollers (a flat box with a positive speed carries what lies on it to the right and what
    /// presses its underside to the left). It drives through friction, so a rolling body takes only part of
    /// the speed. 0 by default; read at every step, contacts included.
    float beltSpeed() const { return beltSpeed_; }
    void SetBeltSpeed(float speed) { beltSpeed_ = speed; }

    /// The body this collider belongs to; nullptr for fixed scenery or while not in the simulation.
    Rigidbody2D* attachedRigidbody() const;
    /// Whether the world point lies inside this collider's shape (always false for edges and while the
    /// collider is out of the simulation).
    bool OverlapPoint(Vec2 point) const;
    /// Whether the collider is in the simulation now (enabled, on an active object, its body simulated).
    bool isSimulated() const { return attached_ != nullptr; }
    /// The world rectangle around the shape: from the simulation when the collider is in it and its body
    /// stands where the transform says, else from the outline and the object's transform. Cheap enough to
    /// ask of every collider every frame.
    Bounds2D bounds() const;
    /// The area of the shape in the world, in square units (0 for edges and while out of the simulation).
    float area() const;

    /// The outline in local space, before the offset. Each type describes its own.
    virtual void GetShapes(std::vector<ColliderShape2D>& out) const = 0;

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    /// For the shape setters of the derived types: rebuild before the next step or query.
    void ShapeChanged();

private:
    friend class Physics2D;

    Vec2 offset_;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    float beltSpeed_ = 0;

    Physics2D* physics_ = nullptr;             // while registered (enabled on an active object)
    detail::PhysicsBody* attached_ = nullptr;  // the body whose fixtures are ours, once built
    std::vector<b2Fixture*> fixtures_;
    std::uint32_t generation_ = 0;  // bumped whenever it leaves the simulation; stale reports are dropped
    bool queued_ = false;           // waiting in the physics' list of colliders to (re)build
};

}  // namespace lumeko
