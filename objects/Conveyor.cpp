/*
 * Carries bodies along a belt. Apply hands the surface speed to the solid colliders, a collision
 * adds a dynamic body to riders_, and each FixedUpdate drives the listed bodies or drops them.
 * Leaving is judged by position there, as no exit callback is handled.
 */
#include "objects/Conveyor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

namespace {
// A body rides while its collider's edge lies within this of the belt's face (a rolling body rocks a
// little) and its centre over the belt's length.
constexpr float kRideGap = 0.15f;
}  // namespace

void Conveyor::Apply() {
    for (Collider2D* collider : gameObject().GetComponents<Collider2D>())
        if (!collider->isTrigger()) collider->SetBeltSpeed(speed);
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->flipX = speed < 0;
}

void Conveyor::OnCollisionEnter2D(const Collision2D& collision) {
    Rigidbody2D* body = collision.rigidbody;
    if (!body || body->bodyType() != BodyType2D::Dynamic) return;
    // One entry per body: a duplicate would be driven twice in a step and get double the grip.
    for (const auto& r : riders_)
        if (r.Get() == body) return;
    riders_.emplace_back(body);
}

void Conveyor::FixedUpdate() {
    if (riders_.empty()) return;
    const auto* belt = GetComponent<BoxCollider2D>();
    if (!belt) return;
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    // Unit vectors, so the dot products below are world distances and speeds.
    const Vec2 right = t.right().xy().Normalized(), up = t.up().xy().Normalized();
    const Vec2 centre = t.TransformPoint(Vec3(belt->offset())).xy();
    // A mirrored object has a negative scale; fabs keeps the half-sizes positive.
    const float halfLength = belt->size().x * std::fabs(scale.x) / 2;
    const float halfThickness = belt->size().y * std::fabs(scale.y) / 2;
    const float dv = grip * Time::deltaTime();
    // remove_if calls the predicate exactly once per element, so it can also drive the rider it
    // keeps.
    riders_.erase(std::remove_if(riders_.begin(), riders_.end(),
                                 [&](const Ref<Rigidbody2D>& r) {
                                     if (!r || r->bodyType() != BodyType2D::Dynamic) return true;
                                     const Vec2 at = r->position() - centre;
                                     const float along = Vec2::Dot(at, right), across = Vec2::Dot(at, up);
                                     float reach = 0;  // the rider's half-size across the belt
                                     if (const auto* c = r->gameObject().GetComponent<Collider2D>()) {
                                         // Projects the bounds on the belt's normal: on a level
                                         // belt, half the height; at 45 degrees a 1 x 1 box gives
                                         // about 0.71.
                                         const Vec2 size = c->bounds().size();
                                         reach = (std::fabs(size.x * up.x) + std::fabs(size.y * up.y)) / 2;
                                     }
                                     // Negative when the body overlaps the belt, which still
                                     // counts as riding.
                                     const float gap = std::fabs(across) - halfThickness - reach;
                                     if (std::fabs(along) > halfLength || gap > kRideGap) return true;
                                     // The top runs along right, the underside the other way.
                                     const Vec2 way = across >= 0 ? right : -right;
                                     const Vec2 v = r->velocity();
                                     const float lack = speed - Vec2::Dot(v, way);
                                     // Changes only the part of the velocity along the belt. With
                                     // speed 8, grip 60 and a 0.02 s step, dv is 1.2, so a body at
                                     // rest needs seven steps; a faster one is slowed by the same
                                     // limit.
                                     r->SetVelocity(v + way * std::clamp(lack, -dv, dv));
                                     return false;
                                 }),
                  riders_.end());
}

}  // namespace lumeko
