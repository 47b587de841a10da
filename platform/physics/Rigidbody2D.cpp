/*
 * Keeps the body's settings in the component's own fields and mirrors them into a Box2D body while
 * one exists. A setter stores the value first and then passes it on if body_ is set; the getters
 * for velocity and pose prefer the live body and fall back to the stored value or the transform.
 * Enabling and disabling go through Physics2D, a friend class, and body_ and physics_ are only
 * read here. Angles are degrees in this class and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"

namespace lumeko {

namespace {
b2Body* BodyOf(detail::PhysicsBody* b) { return b ? b->body : nullptr; }
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() { Physics2D::Current().AddBody(*this); }

void Rigidbody2D::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
    bodyType_ = type;
    // physics_ is used without a test of its own here and in the other setters: a set body_ must
    // imply a set physics_.
    if (body_) physics_->ChangeBodyType(*body_, type);
}

// Contacts, forces and damping change only the Box2D body, so velocity_ can be out of date while
// the body is simulated.
Vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = BodyOf(body_)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* b = BodyOf(body_)) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = BodyOf(body_)) return b->GetAngularVelocity() * Mathf::Rad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    // 180 degrees per second reaches Box2D as about 3.14 radians per second, and angularVelocity()
    // turns it back.
    if (b2Body* b = BodyOf(body_)) b->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = BodyOf(body_)) {
        b->SetGravityScale(scale);
        // Box2D does not apply gravity to a sleeping body, so without this a resting one would
        // hang on under the old scale.
        b->SetAwake(true);
    }
}

float Rigidbody2D::mass() const {
    if (!useAutoMass_) return mass_;
    if (!body_) return 0;
    // Builds waiting collider changes first, so that the automatic mass counts the colliders
    // enabled so far.
    physics_->PrepareIfPending();
    return body_ ? body_->autoMass : 0;
}

void Rigidbody2D::SetMass(float mass) {
    // The negated test refuses NaN as well, since NaN > 0 is false; mass <= 0 would let it
    // through.
    if (!(mass > 0)) {
        Log::Error(gameObject().Path() + ": Rigidbody2D.mass must be above 0 (got " + std::to_string(mass) +
                   "); kept at " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    if (body_) physics_->ApplyMass(*body_);
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
    useAutoMass_ = automatic;
    if (body_) physics_->ApplyMass(*body_);
}

void Rigidbody2D::SetFreezeRotation(bool frozen) {
    freezeRotation_ = frozen;
    if (b2Body* b = BodyOf(body_)) {
        b->SetFixedRotation(frozen);  // resets the mass data
        // Without this the body would be left with the mass Box2D works out from its fixtures
        // instead of the one set here.
        physics_->ApplyMass(*body_);
    }
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = drag;
    if (b2Body* b = BodyOf(body_)) b->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (b2Body* b = BodyOf(body_)) b->SetAngularDamping(drag);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    // The mass must be that of the colliders enabled so far, even before the first step.
    physics_->PrepareIfPending();
    // Tested again because the preparation runs physics code that may have changed body_.
    if (!body_) return;
    b2Body* b = body_->body;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        b->ApplyForceToCenter({force.x, force.y}, true);
}

Vec2 Rigidbody2D::position() const {
    if (b2Body* b = BodyOf(body_)) return {b->GetPosition().x, b->GetPosition().y};
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    if (b2Body* b = BodyOf(body_)) return b->GetAngle() * Mathf::Rad2Deg;
    return transform().eulerAngles().z;
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = BodyOf(body_);
    return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = BodyOf(body_)) b->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (b2Body* b = BodyOf(body_)) b->SetAwake(false);
}

}  // namespace lumeko
