/*
 * Holds a collider's settings and answers questions about its shape, while Physics2D builds and
 * frees the fixtures behind it. Enabling registers it with the current Physics2D; disabling or
 * destroying it undoes that, and setters called while `physics_` is null only store their value
 * for the next build. Shape, offset, trigger and density changes queue a rebuild, whereas friction
 * and bounciness go straight to the existing fixtures.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace lumeko {

// Without this the physics would keep pointers to a freed collider in its queue, its body's list
// and the fixtures' user data.
Collider2D::~Collider2D() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider2D::OnEnable() { Physics2D::Current().AddCollider(*this); }

void Collider2D::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
    if (physics_) physics_->Queue(*this);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    for (b2Fixture* f : fixtures_) f->SetFriction(std::max(0.f, friction));
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) f->SetRestitution(Mathf::Clamp01(bounciness));
}

// The body's mass is summed from its fixtures' densities, so this goes through a rebuild, after
// which Flush sums it again.
void Collider2D::SetDensity(float density) {
    density_ = density;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return attached_ ? attached_->rigidbody : nullptr; }

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!physics_) return false;
    // May rebuild this very collider, so `fixtures_` must not be read before it.
    physics_->Prepare();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

float Collider2D::area() const {
    float sum = 0;
    // A concave outline is made of several convex fixtures, so their areas add up.
    for (const b2Fixture* f : fixtures_) {
        b2MassData mass;
        f->GetShape()->ComputeMass(&mass, 1.0f);  // at density 1 the mass is the area
        sum += mass.mass;
    }
    return sum;
}

Bounds2D Collider2D::bounds() const {
    // From the world only while it is up to date: this is asked for every collider every frame.
    if (attached_ && !fixtures_.empty() && !queued_ && Physics2D::InSync(*attached_)) {
        const b2Transform& pose = attached_->body->GetTransform();
        Bounds2D out{};
        bool first = true;
        for (b2Fixture* f : fixtures_) {
            const b2Shape* shape = f->GetShape();
            for (int32 i = 0; i < shape->GetChildCount(); ++i) {
                b2AABB box;
                shape->ComputeAABB(&box, pose, i);
                Bounds2D b{{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
                if (first)
                    out = b;
                else
                    out.Encapsulate(b);
                first = false;
            }
        }
        return out;
    }
    // Out of the simulation: the outline where the transform puts it.
    const Transform& t = transform();
    // This value survives only when the shape has no points; the first point added replaces it.
    Bounds2D out = Bounds2D::Around(t.position().xy());
    bool first = true;
    auto add = [&](Vec2 p) {
        if (first)
            out = Bounds2D::Around(p);
        else
            out.Encapsulate(p);
        first = false;
    };
    std::vector<ColliderShape2D> shapes;
    GetShapes(shapes);
    Vec3 scale = t.lossyScale();
    for (const ColliderShape2D& s : shapes) {
        if (s.kind == ColliderShape2D::Kind::Circle) {
            Vec2 c = t.TransformPoint(Vec3(s.center + offset_)).xy();
            // The same rule as in Physics2D::BuildFixtures: radius 0.5 under scale (2, -3) gives
            // 1.5.
            float r = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            add(c - Vec2{r, r});
            add(c + Vec2{r, r});
        } else {
            for (Vec2 p : s.points) add(t.TransformPoint(Vec3(p + offset_)).xy());
        }
    }
    return out;
}

}  // namespace lumeko
