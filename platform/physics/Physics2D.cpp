/*
 * Runs the 2D physics on a Box2D world and keeps it in step with the engine's transforms. Before a
 * step or a query, moved transforms are copied into bodies and queued colliders are rebuilt as
 * fixtures. The step then only records new contacts; afterwards the poses go back to the
 * transforms, force fields act, and the recorded contacts are handed to components. PhysicsBody
 * records are owned by the list of bodies, while colliders, rigidbodies and Box2D's user data hold
 * plain pointers to them, so each removal has to clear those pointers before the record is freed.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include <box2d/box2d.h>

#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/RadialForceField2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeGeometry.h"

namespace lumeko {

namespace {

// Solver passes per step: more of them make stacks and joints stiffer and cost more time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Rays longer than this gain nothing and lose precision in the tree's fractions.
constexpr float kMaxRayLength = 1e6f;

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V2(const b2Vec2& v) { return {v.x, v.y}; }

// The pointer is the one BuildFixtures stores in the fixture definition, so the cast back must
// name the same type.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
detail::PhysicsBody* BodyOf(b2Body* b) { return reinterpret_cast<detail::PhysicsBody*>(b->GetUserData().pointer); }

/// The rotation about z, radians in (-pi, pi]; what a 2D body can take of a 3D rotation.
float AngleOf(const Quat& q) { return std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z)); }
// A quaternion holds half the angle, and AngleOf undoes it. For a quarter turn z and w are both
// about 0.707, and atan2(1, 0) gives the quarter turn back.
Quat RotationZ(float radians) { return {0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)}; }

// The smaller id goes first, so a pair has one key whichever way round Box2D names its fixtures:
// ids 12 and 7 give (7, 12) both times.
std::pair<std::uint64_t, std::uint64_t> PairKey(const Collider2D* a, const Collider2D* b) {
    std::uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

/// The order of query results: nearest the camera first, then the newest.
struct QueryKey {
    float z;
    std::uint64_t id;
    // Smaller z sorts first and equal z puts the higher id first. Keys (0, 5), (0, 9) and (-1, 2),
    // as z and id, come out with ids 2, 9, 5.
    bool operator<(const QueryKey& o) const { return z != o.z ? z < o.z : id > o.id; }
};
QueryKey KeyOf(const Collider2D* c) { return {c->transform().position().z, c->GetInstanceID()}; }

}  // namespace

// A snapshot of one new touch, kept from the step until Dispatch. The references and generations
// let Dispatch tell whether either collider has gone or left the simulation since. Velocities,
// points and normal are filled for solid contacts only.
struct Physics2D::PendingContact {
    Ref<Collider2D> a, b;
    std::uint32_t generationA = 0, generationB = 0;
    bool trigger = false;
    Vec2 velocityA, velocityB;
    int pointCount = 0;
    Vec2 points[2];
    Vec2 normal;  // from A towards B
};

// What the world calls inside its step: it only records, never runs game code.
struct Physics2D::Callbacks final : b2ContactListener, b2ContactFilter {
    explicit Callbacks(Physics2D& p) : physics(p) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Two triggers ignore each other; other pairs go on to Box2D's own category and mask test.
        if (a->IsSensor() && b->IsSensor()) return false;
        return b2ContactFilter::ShouldCollide(a, b);
    }

    // Box2D reports per fixture pair, the game is told per collider pair, and the counter in
    // touches_ bridges the two. A polygon cut into three pieces that all meet one box counts 1, 2,
    // 3, and only the first is recorded.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb) return;
        auto key = PairKey(ca, cb);
        if (++physics.touches_[key] != 1) return;  // another fixture pair of these colliders already touches
        // The erase both tests and uses up the mark, so it silences a single re-entry.
        if (physics.graced_.erase(key)) return;    // the same touch, its contact made anew
        PendingContact p;
        p.a.Reset(ca);
        p.b.Reset(cb);
        p.generationA = ca->generation_;
        p.generationB = cb->generation_;
        p.trigger = fa->IsSensor() || fb->IsSensor();
        if (!p.trigger) {
            b2WorldManifold m;
            contact->GetWorldManifold(&m);
            // The manifold's count decides how many entries of the world manifold hold real
            // points, and the arrays here have room for two.
            p.pointCount = std::min(contact->GetManifold()->pointCount, 2);
            for (int i = 0; i < p.pointCount; ++i) p.points[i] = V2(m.points[i]);
            p.normal = V2(m.normal);
            // Read now because by the time Dispatch runs the bodies carry the velocities the
            // solver left them with.
            p.velocityA = V2(fa->GetBody()->GetLinearVelocity());
            p.velocityB = V2(fb->GetBody()->GetLinearVelocity());
        }
        physics.pending_.push_back(std::move(p));
    }

    // A moving surface (a belt) is the world's own tangent speed, set afresh for every contact each step.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const Collider2D* ca = ColliderOf(contact->GetFixtureA());
        const Collider2D* cb = ColliderOf(contact->GetFixtureB());
        const float speed = (ca ? ca->beltSpeed_ : 0.f) + (cb ? cb->beltSpeed_ : 0.f);
        if (speed != 0) contact->SetTangentSpeed(speed);
    }

    // Counts one fixture pair down and forgets the touch at zero, so the next BeginContact for
    // this pair is a new entry. Box2D also calls this while fixtures or bodies are destroyed and
    // when a body changes type, so the colliders must still be alive then.
    void EndContact(b2Contact* contact) override {
        Collider2D* ca = ColliderOf(contact->GetFixtureA());
        Collider2D* cb = ColliderOf(contact->GetFixtureB());
        if (!ca || !cb) return;
        auto key = PairKey(ca, cb);
        auto it = physics.touches_.find(key);
        if (it == physics.touches_.end() || --it->second > 0) return;
        physics.touches_.erase(it);
        // While a collider is rebuilt or a body changes type, the lost touch is remembered, so its
        // return in the next step isn't reported as new.
        if (physics.gracing_) physics.graced_.insert(key);
    }

    Physics2D& physics;
};

// Gravity starts at zero until SetWorldGravity is called. One Callbacks object serves as both
// listener and filter, and it must outlive the world that points to it.
Physics2D::Physics2D(Engine& engine)
    : engine_(engine), callbacks_(std::make_unique<Callbacks>(*this)), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
}

// Replaces the world with an empty one, but only when no body, queued collider or field is left,
// since fixtures and bodies of the old world would otherwise dangle. Gravity is carried over; the
// step counter and the field stamp run on.
void Physics2D::SceneUnloaded() {
    if (!bodies_.empty() || !queued_.empty() || !fields_.empty()) return;
    const b2Vec2 gravity = world_->GetGravity();
    // Unhooked first, so tearing down the old world can't call back into the touch records.
    world_->SetContactListener(nullptr);
    world_ = std::make_unique<b2World>(gravity);
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    sceneryBodies_.clear();
    pending_.clear();
    touches_.clear();
    graced_.clear();
}

Physics2D::~Physics2D() {
    // The engine frees its objects before its subsystems, so nothing should be left; if something is, it
    // must not reach back into a freed world.
    for (auto& b : bodies_) {
        if (b->rigidbody) {
            b->rigidbody->body_ = nullptr;
            b->rigidbody->physics_ = nullptr;
        }
        for (Collider2D* c : b->colliders) {
            c->attached_ = nullptr;
            c->fixtures_.clear();
            c->physics_ = nullptr;
        }
    }
    // A queued collider may have no body yet, in which case the loop above did not reach it.
    for (Collider2D* c : queued_) c->physics_ = nullptr;
    for (RadialForceField2D* f : fields_) f->physics_ = nullptr;
    world_->SetContactListener(nullptr);
    world_.reset();
}

// Finds the engine's physics or adds it on first use, so repeated calls give the same instance.
Physics2D& Physics2D::Of(Engine& engine) {
    if (auto* p = engine.GetSubsystem<Physics2D>()) return *p;
    return engine.AddSubsystem(std::make_unique<Physics2D>(engine));
}

Physics2D& InstallPhysics(Engine& engine) { return Physics2D::Of(engine); }

// --- The game's surface -------------------------------------------------------------------------------

Vec2 Physics2D::gravity() { return Current().worldGravity(); }
void Physics2D::SetGravity(Vec2 gravity) { Current().SetWorldGravity(gravity); }
Collider2D* Physics2D::OverlapPoint(Vec2 point) {
    auto all = Current().CollidersAt(point);
    // The list is sorted by QueryKey, so its front is the topmost collider.
    return all.empty() ? nullptr : all.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point) { return Current().CollidersAt(point); }
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
    auto all = Current().CastRay(origin, direction, distance);
    // Colliders that contain the origin come first in the list, so a ray started inside one
    // returns that one at distance 0.
    return all.empty() ? RaycastHit2D{} : all.front();
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance) {
    return Current().CastRay(origin, direction, distance);
}

Vec2 Physics2D::worldGravity() const { return V2(world_->GetGravity()); }

void Physics2D::SetWorldGravity(Vec2 gravity) {
    world_->SetGravity(B2(gravity));
    // Resting bodies sleep; a new gravity must reach them.
    WakeAll();
}

void Physics2D::WakeAll() {
    for (auto& b : bodies_)
        if (b->body->GetType() != b2_staticBody) b->body->SetAwake(true);
}

// --- The step -----------------------------------------------------------------------------------------

void Physics2D::FixedStep(float dt) {
    // Code may have moved objects or changed colliders since the last step; the world has to see
    // that before it moves on.
    Prepare();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    ++stepCount_;
    // Contacts remade for a rebuilt collider begin during the step, so the marks must last until
    // here. A mark still left belongs to a pair that no longer touches, and keeping it would
    // swallow a later real entry.
    graced_.clear();
    SyncToTransforms();
    // Comes after Box2D has cleared its forces at the end of the step, so a force added here acts
    // in the next step.
    ApplyFields(dt);
    // Last, so that handlers see transforms already updated, and outside the world's step, where
    // bodies and fixtures may be created and destroyed again.
    Dispatch();
}

void Physics2D::Prepare() {
    // Has to precede Flush: a changed scale queues colliders that Flush then rebuilds, and child
    // colliders are measured against the body's pose, which must match its transform by then.
    SyncFromTransforms();
    Flush();
}

// Exact comparison works because the synced values were themselves read back from this transform.
bool Physics2D::InSync(const detail::PhysicsBody& b) {
    const Transform& t = b.object->transform();
    return t.position() == b.syncedPosition && t.rotation() == b.syncedRotation && t.lossyScale() == b.syncedScale;
}

void Physics2D::SyncFromTransforms() {
    for (auto& bp : bodies_) {
        detail::PhysicsBody& b = *bp;
        const Transform& t = b.object->transform();
        // The stamp is a cheap first test that skips bodies whose transform hasn't changed since
        // the last sync; the values are compared only after it.
        if (t.worldStamp() <= b.syncedStamp) continue;
        b.syncedStamp = Transform::Stamps();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (!(p == b.syncedPosition) || !(q == b.syncedRotation)) {
            float angle = AngleOf(q);
            b.body->SetTransform({p.x, p.y}, angle);
            // A sleeping body would otherwise stay where it was put, even in mid-air.
            if (b.body->GetType() != b2_staticBody) b.body->SetAwake(true);
            b.syncedPosition = p;
            b.syncedRotation = q;
            // Records what the body now holds, so SyncToTransforms won't write the same pose back
            // unless the solver moves it.
            b.writtenX = p.x;
            b.writtenY = p.y;
            b.writtenAngle = angle;
        }
        Vec3 s = t.lossyScale();
        if (!(s == b.syncedScale)) {
            b.syncedScale = s;
            // Scale is baked into the fixtures' points and radii, so a new scale means building
            // them again.
            for (Collider2D* c : b.colliders) Queue(*c);
        }
    }
}

void Physics2D::SyncToTransforms() {
    for (auto& bp : bodies_) {
        detail::PhysicsBody& b = *bp;
        if (!b.rigidbody) continue;  // scenery moves only when code moves it
        const b2Vec2& pos = b.body->GetPosition();
        float angle = b.body->GetAngle();
        // Compared with the last pose exchanged, so sleeping or resting bodies leave their
        // transforms and stamps alone.
        if (pos.x == b.writtenX && pos.y == b.writtenY && angle == b.writtenAngle) continue;
        Transform& t = b.object->transform();
        // Box2D has no z, so the object keeps the one read at the last sync.
        t.SetPosition({pos.x, pos.y, b.syncedPosition.z});
        t.SetRotation(RotationZ(angle));
        // Read back: under a parent the round trip need not give the same bits.
        b.syncedPosition = t.position();
        b.syncedRotation = t.rotation();
        b.syncedStamp = Transform::Stamps();
        b.writtenX = pos.x;
        b.writtenY = pos.y;
        b.writtenAngle = angle;
    }
}

// --- Bodies -------------------------------------------------------------------------------------------

detail::PhysicsBody& Physics2D::NewBody(GameObject& object, Rigidbody2D* rb) {
    auto owned = std::make_unique<detail::PhysicsBody>();
    detail::PhysicsBody& b = *owned;
    b.object = &object;
    b.rigidbody = rb;
    const Transform& t = object.transform();
    b.syncedPosition = t.position();
    b.syncedRotation = t.rotation();
    b.syncedScale = t.lossyScale();
    b.syncedStamp = Transform::Stamps();
    b2BodyDef def;
    def.position = {b.syncedPosition.x, b.syncedPosition.y};
    def.angle = AngleOf(b.syncedRotation);
    // Stays valid as the list of bodies grows, because the list holds owning pointers and the
    // record itself doesn't move.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    if (rb) {
        switch (rb->bodyType_) {
            case BodyType2D::Dynamic:
                def.type = b2_dynamicBody;
                break;
            case BodyType2D::Kinematic:
                def.type = b2_kinematicBody;
                break;
            case BodyType2D::Static:
                def.type = b2_staticBody;
                break;
        }
        // Box2D's static bodies have no velocity, so the stored values stay on the component for a
        // later body.
        if (rb->bodyType_ != BodyType2D::Static) {
            def.linearVelocity = B2(rb->velocity_);
            def.angularVelocity = rb->freezeRotation_ ? 0.f : rb->angularVelocity_ * Mathf::Deg2Rad;
        }
        def.gravityScale = rb->gravityScale_;
        def.fixedRotation = rb->freezeRotation_;
        def.linearDamping = rb->linearDrag_;
        def.angularDamping = rb->angularDrag_;
    } else {
        def.type = b2_staticBody;
    }
    b.writtenX = def.position.x;
    b.writtenY = def.position.y;
    b.writtenAngle = def.angle;
    b.body = world_->CreateBody(&def);
    b.massDirty = true;
    bodies_.push_back(std::move(owned));
    // Lets several colliders on one object without a rigidbody share a single static body.
    if (!rb) sceneryBodies_[&object] = &b;
    return b;
}

void Physics2D::DestroyBody(detail::PhysicsBody& b) {
    if (!b.rigidbody) sceneryBodies_.erase(b.object);
    // Takes the fixtures along and ends their touching contacts, which calls EndContact; the
    // colliders behind them must still exist here.
    world_->DestroyBody(b.body);
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == &b; });
    if (it != bodies_.end()) bodies_.erase(it);  // frees b
}

// Gives an enabled rigidbody its body and mass at once. Colliders on the object and below it may
// belong to scenery or to a body further up, so they are queued to find their new owner at the
// next flush.
void Physics2D::AddBody(Rigidbody2D& rb) {
    detail::PhysicsBody& b = NewBody(rb.gameObject(), &rb);
    rb.body_ = &b;
    rb.physics_ = this;
    ApplyMass(b);
    QueueCollidersOf(rb.gameObject(), true);
}

void Physics2D::RemoveBody(Rigidbody2D& rb) {
    detail::PhysicsBody* b = rb.body_;
    if (!b) return;
    // Saved on the component, since NewBody starts a re-enabled body from these values.
    rb.velocity_ = V2(b->body->GetLinearVelocity());
    rb.angularVelocity_ = b->body->GetAngularVelocity() * Mathf::Rad2Deg;
    // Its colliders leave with it; the next build finds where they belong now (another body, scenery, or
    // nowhere while this component is only disabled).
    std::vector<Collider2D*> colliders = std::move(b->colliders);
    b->colliders.clear();
    for (Collider2D* c : colliders) {
        c->fixtures_.clear();  // the world frees them with the body
        c->attached_ = nullptr;
        // A contact recorded earlier in this step for the collider no longer matches its
        // generation, and Dispatch drops it.
        ++c->generation_;
        Queue(*c);
    }
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
    DestroyBody(*b);
}

// Walks the object and its descendants and stops at a child with a rigidbody of its own. The flag
// lets the walk start on the body's own object, which would otherwise stop it at once.
void Physics2D::QueueCollidersOf(GameObject& object, bool isBodyObject) {
    if (!isBodyObject && object.GetComponent<Rigidbody2D>()) return;  // that subtree has its own body
    for (const auto& comp : object.components())
        if (auto* c = ComponentCast<Collider2D>(comp.get()); c && c->physics_ == this) Queue(*c);
    for (const auto& child : object.children()) QueueCollidersOf(*child, false);
}

void Physics2D::ChangeBodyType(detail::PhysicsBody& b, BodyType2D type) {
    b2BodyType bt = type == BodyType2D::Dynamic     ? b2_dynamicBody
                    : type == BodyType2D::Kinematic ? b2_kinematicBody
                                                    : b2_staticBody;
    if (b.body->GetType() == bt) return;
    // The world remakes the body's contacts; what touched before still touches and must not enter again.
    // Those it touched may be asleep, and would only find the new contact when they wake.
    std::vector<b2Body*> touching;
    // Collected before SetType, which destroys the contacts this list is read from.
    for (b2ContactEdge* e = b.body->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching()) touching.push_back(e->other);
    gracing_ = true;
    b.body->SetType(bt);
    gracing_ = false;
    for (b2Body* o : touching)
        if (o->GetType() != b2_staticBody) o->SetAwake(true);
    // Box2D recomputes the mass from the fixtures when the type changes, so the component's
    // settings must be applied again.
    ApplyMass(b);
}

// Sums the fixtures' masses, then sets either that sum or the component's own mass on a dynamic
// body. Masses 1 at x -1 and 3 at x 1 give a total of 4 with the centre at x 0.5. A chosen mass of
// 2 keeps this centre and takes half the summed inertia.
void Physics2D::ApplyMass(detail::PhysicsBody& b) {
    b.massDirty = false;
    b2MassData sum;  // b2Vec2 leaves itself uninitialised
    sum.mass = 0;
    sum.center.SetZero();
    sum.I = 0;
    for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
        // Triggers are built with density 0 and drop out here.
        if (f->GetDensity() <= 0) continue;
        b2MassData md;
        f->GetMassData(&md);
        sum.mass += md.mass;
        sum.center += md.mass * md.center;
        sum.I += md.I;
    }
    if (sum.mass > 0) sum.center *= 1.f / sum.mass;
    // Stored before the early return, so kinematic and static bodies have the figure too.
    b.autoMass = sum.mass;
    if (!b.rigidbody || b.body->GetType() != b2_dynamicBody) return;
    const Rigidbody2D& rb = *b.rigidbody;
    b2MassData md;
    md.center.SetZero();
    md.I = 0;
    if (rb.useAutoMass_ && sum.mass > 0) {
        md = sum;
    } else {
        // Automatic mass with nothing to weigh falls back to 1, since a dynamic body needs a mass
        // above zero.
        md.mass = rb.useAutoMass_ ? 1.f : rb.mass_;
        if (sum.mass > 0) {
            // The shapes' inertia, scaled to the chosen mass (both scale with density alike).
            md.center = sum.center;
            md.I = sum.I * (md.mass / sum.mass);
        }
    }
    // The solver asserts on an inertia that rounds to nothing about the centre; such a body just turns not.
    if (!(md.I - md.mass * b2Dot(md.center, md.center) > 0)) md.I = 0;
    // Inertia is given about the body's origin, not its centre of mass, as Box2D expects. The call
    // replaces the mass Box2D worked out itself when fixtures were added or removed.
    b.body->SetMassData(&md);
}

// --- Colliders ----------------------------------------------------------------------------------------

void Physics2D::AddCollider(Collider2D& c) {
    c.physics_ = this;
    Queue(c);
}

// Takes the collider out at once, unlike adding, which waits for the next flush. The queue entry
// must go too, or Flush would later touch a collider that may have been freed.
void Physics2D::RemoveCollider(Collider2D& c) {
    if (c.queued_) {
        queued_.erase(std::find(queued_.begin(), queued_.end(), &c));
        c.queued_ = false;
    }
    Detach(c);
    ++c.generation_;
    c.physics_ = nullptr;
}

void Physics2D::Queue(Collider2D& c) {
    // Keeps a collider in the queue at most once, so several setter calls before a step cost one
    // rebuild.
    if (c.queued_) return;
    c.queued_ = true;
    queued_.push_back(&c);
}

// Removes the collider's fixtures from its body. A scenery body that loses its last collider is
// destroyed with it, so a pointer to that body must not be used after this call.
void Physics2D::Detach(Collider2D& c) {
    detail::PhysicsBody* b = c.attached_;
    if (!b) return;
    for (b2Fixture* f : c.fixtures_) b->body->DestroyFixture(f);
    c.fixtures_.clear();
    c.attached_ = nullptr;
    std::erase(b->colliders, &c);
    b->massDirty = true;
    if (!b->rigidbody && b->colliders.empty()) DestroyBody(*b);
}

void Physics2D::Flush() {
    if (queued_.empty()) return;
    std::vector<Collider2D*> work;
    // The loop walks its own list, and anything queued meanwhile waits for the next flush.
    work.swap(queued_);
    for (Collider2D* c : work) {
        c->queued_ = false;
        if (c->physics_ != this) continue;
        // A rebuilt collider that stays in the world keeps its touches; a changed trigger flag is a new kind
        // of touch and reports afresh.
        gracing_ = c->attached_ && (c->fixtures_.empty() || c->fixtures_.front()->IsSensor() == c->isTrigger_);
        Detach(*c);
        gracing_ = false;
        // Looked up afresh on each rebuild, which is how a re-parented collider moves to another
        // body. For a sole scenery collider, Detach has just destroyed the old body and a new one
        // is made.
        detail::PhysicsBody* owner = nullptr;
        if (Rigidbody2D* rb = c->gameObject().GetComponentInParent<Rigidbody2D>()) {
            owner = rb->body_;
            if (!owner) continue;  // its body is disabled: out of the simulation until it comes back
        } else {
            auto it = sceneryBodies_.find(&c->gameObject());
            owner = it != sceneryBodies_.end() ? it->second : &NewBody(c->gameObject(), nullptr);
        }
        BuildFixtures(*c, *owner);
    }
    // Mass is worked out once per changed body after all rebuilds, however many of its colliders
    // were in the batch.
    for (auto& b : bodies_)
        if (b->massDirty) ApplyMass(*b);
}

// Turns the collider's local outline into Box2D fixtures on the given body. A shape with no usable
// size is logged and skipped while the others are still built.
void Physics2D::BuildFixtures(Collider2D& c, detail::PhysicsBody& b) {
    std::vector<ColliderShape2D> shapes;
    c.GetShapes(shapes);
    GameObject& object = c.gameObject();
    const Transform& t = object.transform();
    const bool own = &object == b.object;
    const Vec3 scale = t.lossyScale();
    const b2Transform bodyPose = b.body->GetTransform();
    // Local point (before the offset) -> body space. On the body's own object only the scale applies, which
    // keeps the common case exact.
    auto toBody = [&](Vec2 p) -> b2Vec2 {
        Vec2 q = p + c.offset_;
        // With scale (2, 1), a corner at (0.5, 0.5) and an offset of (0.5, 0) land at (2, 0.5) in
        // body space.
        if (own) return {q.x * scale.x, q.y * scale.y};
        Vec3 w = t.TransformPoint(Vec3(q));
        // A child's corner goes to world space and back into the body's frame, so its place and
        // rotation relative to the body are fixed into the fixture until the next rebuild.
        return b2MulT(bodyPose, b2Vec2(w.x, w.y));
    };

    b2FixtureDef def;
    def.friction = std::max(0.f, c.friction_);
    def.restitution = Mathf::Clamp01(c.bounciness_);
    def.density = c.isTrigger_ ? 0.f : std::max(0.f, c.density_);
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        c.fixtures_.push_back(b.body->CreateFixture(&def));
    };
    auto complain = [&](const char* what) {
        Log::Error(object.Path() + ": " + c.type().name + ": " + what + "; it takes no part in the physics");
    };

    for (const ColliderShape2D& s : shapes) {
        switch (s.kind) {
            case ColliderShape2D::Kind::Circle: {
                // A radius of 0.5 under scale (2, -3) becomes 1.5; the absolute values keep a
                // mirrored object from getting a negative radius.
                float r = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
                // Written as a negation so that a NaN radius fails as well; infinity needs the
                // second test.
                if (!(r >= detail::kMinEdge) || !std::isfinite(r)) {
                    complain("the circle has no size");
                    break;
                }
                b2CircleShape circle;
                circle.m_p = toBody(s.center);
                circle.m_radius = r;
                add(circle);
                break;
            }
            case ColliderShape2D::Kind::Polygon: {
                std::vector<Vec2> outline;
                outline.reserve(s.points.size());
                for (Vec2 p : s.points) outline.push_back(V2(toBody(p)));
                // Box2D polygons must be convex and have a limited number of corners, so the
                // outline is cut into pieces that fit. They all become fixtures of this one
                // collider.
                auto pieces = detail::ConvexPieces(outline, b2_maxPolygonVertices);
                if (pieces.empty()) complain("the outline has no area (it needs 3 corners or more, apart)");
                for (const auto& piece : pieces) {
                    b2Vec2 v[b2_maxPolygonVertices];
                    for (size_t i = 0; i < piece.size(); ++i) v[i] = B2(piece[i]);
                    b2PolygonShape poly;
                    poly.Set(v, static_cast<int32>(piece.size()));
                    add(poly);
                }
                break;
            }
            case ColliderShape2D::Kind::Chain: {
                int segments = 0;
                for (size_t i = 0; i + 1 < s.points.size(); ++i) {
                    b2Vec2 a = toBody(s.points[i]), e = toBody(s.points[i + 1]);
                    // Segments too short for the solver are left out, and the remaining ones keep
                    // their own end points.
                    if (!(b2Distance(a, e) >= detail::kMinEdge)) continue;
                    b2EdgeShape edge;
                    edge.SetTwoSided(a, e);
                    add(edge);
                    ++segments;
                }
                if (segments == 0) complain("the edge has no segment (it needs 2 points or more, apart)");
                break;
            }
        }
    }
    // Set even when no shape could be built: the collider then counts as attached with an empty
    // fixture list, a case Flush allows for.
    c.attached_ = &b;
    b.colliders.push_back(&c);
    b.massDirty = true;
}

// --- Force fields -------------------------------------------------------------------------------------

void Physics2D::RemoveField(RadialForceField2D& f) { std::erase(fields_, &f); }

double Physics2D::IdleSeconds() const {
    // A waiting rebuild needs a step to take effect, so the physics isn't idle yet.
    if (!queued_.empty()) return 0;
    for (const auto& b : bodies_)
        if (b->body && b->body->GetType() != b2_staticBody && b->body->IsAwake()) return 0;
    for (const RadialForceField2D* f : fields_) {
        // Such a field only damps, which a sleeping body doesn't need, and an awake body has
        // already returned 0 above.
        if (f->magnitude == 0) continue;
        for (const auto& comp : f->gameObject().components()) {
            const auto* area = ComponentCast<Collider2D>(comp.get());
            if (!area || !area->isTrigger_ || !area->attached_) continue;
            for (const b2ContactEdge* e = area->attached_->body->GetContactList(); e; e = e->next)
                if (e->contact->IsTouching() && e->other->GetType() == b2_dynamicBody) return 0;
        }
    }
    return kIdleForever;
}

void Physics2D::ApplyFields(float dt) {
    for (size_t i = 0; i < fields_.size(); ++i) {
        RadialForceField2D& f = *fields_[i];
        // A new stamp for each field, so two fields can both act on a body while one field acts on
        // it once.
        ++fieldStamp_;
        const Vec2 centre = f.transform().position().xy();
        // At a step of 0.02 s, a drag of 5 gives 1 / 1.1, so the body keeps about 91% of its
        // speed. The factor stays above zero however large the drag is.
        const float linearDamp = f.drag > 0 ? 1.f / (1.f + dt * f.drag) : 1.f;
        const float angularDamp = f.angularDrag > 0 ? 1.f / (1.f + dt * f.angularDrag) : 1.f;
        for (const auto& comp : f.gameObject().components()) {
            auto* area = ComponentCast<Collider2D>(comp.get());
            if (!area || !area->isTrigger_ || !area->attached_) continue;
            for (b2ContactEdge* e = area->attached_->body->GetContactList(); e; e = e->next) {
                b2Contact* k = e->contact;
                if (!k->IsTouching()) continue;
                // The contact list belongs to the whole body, so contacts of its other colliders
                // turn up too and are skipped as null.
                b2Fixture* other = ColliderOf(k->GetFixtureA()) == area   ? k->GetFixtureB()
                                   : ColliderOf(k->GetFixtureB()) == area ? k->GetFixtureA()
                                                                          : nullptr;
                if (!other || other->IsSensor()) continue;
                b2Body* body = other->GetBody();
                if (body->GetType() != b2_dynamicBody) continue;
                detail::PhysicsBody* pb = BodyOf(body);
                // A body made of several fixtures has several contacts with the area; without this
                // mark it would be pushed once for each.
                if (pb->fieldStamp == fieldStamp_) continue;
                pb->fieldStamp = fieldStamp_;

                b2Vec2 d = body->GetWorldCenter() - B2(centre);
                float len = d.Length();
                if (len > 0 && f.magnitude != 0) {
                    // The floor of 0.1 bounds the push near the centre, to 10 times the magnitude
                    // for the linear falloff and 100 times for the squared one.
                    float dist = std::max(len * f.distanceScale, 0.1f);
                    float strength = f.falloff == ForceFalloff2D::InverseLinear    ? 1.f / dist
                                     : f.falloff == ForceFalloff2D::InverseSquared ? 1.f / (dist * dist)
                                                                                   : 1.f;
                    // Dividing by the length makes d a unit direction. Magnitude 10 at distance 2,
                    // with distanceScale 1 and squared falloff, gives a push of 2.5 away from the
                    // centre; a negative magnitude pulls.
                    b2Vec2 push = (f.magnitude * strength / len) * d;
                    if (f.forceMode == ForceMode2D::Impulse)
                        body->ApplyLinearImpulseToCenter(push, true);
                    else
                        body->ApplyForceToCenter(push, true);
                }
                // An impulse has already changed the velocity and is damped along with it, while a
                // force acts only in the next step and is not.
                if (linearDamp != 1.f) body->SetLinearVelocity(linearDamp * body->GetLinearVelocity());
                if (angularDamp != 1.f) body->SetAngularVelocity(angularDamp * body->GetAngularVelocity());
            }
        }
    }
}

// --- Contact and trigger reports ----------------------------------------------------------------------

bool Physics2D::InPlay(const Ref<Collider2D>& ref, std::uint32_t generation, const Collider2D*& out) const {
    out = ref.Get();
    return out && out->physics_ == this && out->attached_ && out->generation_ == generation;
}

void Physics2D::Dispatch() {
    if (pending_.empty()) return;
    std::vector<PendingContact> batch;
    // Gives the loop its own list, so nothing a handler sets off can change it while it is walked.
    batch.swap(pending_);
    std::vector<Ref<Component>> targets;
    for (const PendingContact& p : batch) {
        // Each contact is told twice, once from each collider's point of view, with own and other
        // swapped.
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider2D>& ownRef = side == 0 ? p.a : p.b;
            const Ref<Collider2D>& otherRef = side == 0 ? p.b : p.a;
            const std::uint32_t ownGen = side == 0 ? p.generationA : p.generationB;
            const std::uint32_t otherGen = side == 0 ? p.generationB : p.generationA;
            const Collider2D* own = nullptr;
            const Collider2D* other = nullptr;
            // If either collider is gone, the other side has nothing to hear either, so both are
            // skipped.
            if (!InPlay(ownRef, ownGen, own) || !InPlay(otherRef, otherGen, other)) break;

            // The components to tell, taken up front: a handler may add components or objects.
            targets.clear();
            GameObject* ownObject = &own->gameObject();
            GameObject* bodyObject = own->attached_->object;
            for (const auto& comp : ownObject->components()) targets.emplace_back(comp.get());
            // Components on the body's object hear of touches on child colliders too; the test
            // keeps them from being told twice when both are one object.
            if (bodyObject != ownObject)
                for (const auto& comp : bodyObject->components()) targets.emplace_back(comp.get());

            for (const Ref<Component>& target : targets) {
                // Each call may change the world: look everything up again.
                Component* comp = target.Get();
                if (!comp || !InPlay(ownRef, ownGen, own) || !InPlay(otherRef, otherGen, other)) continue;
                Collider2D* otherMut = otherRef.Get();
                if (p.trigger) {
                    ComponentHooks::TriggerEnter2D(*comp, *otherMut);
                    continue;
                }
                Collision2D col;
                col.collider = otherMut;
                col.rigidbody = other->attachedRigidbody();
                col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &otherMut->gameObject();
                col.ownCollider = ownRef.Get();
                col.ownRigidbody = own->attachedRigidbody();
                Vec2 vOwn = side == 0 ? p.velocityA : p.velocityB;
                Vec2 vOther = side == 0 ? p.velocityB : p.velocityA;
                // Seen from this side: moving at (2, 0) into still scenery gives (-2, 0).
                col.relativeVelocity = vOther - vOwn;
                col.contactCount = p.pointCount;
                // The recorded normal runs from A to B, so it is turned round for A, whose push
                // comes from B.
                Vec2 normal = side == 0 ? -p.normal : p.normal;
                for (int i = 0; i < p.pointCount; ++i) col.contacts[i] = {p.points[i], normal};
                // GetContact(0) is allowed even with a count of 0, so the first entry gets a
                // usable position.
                if (p.pointCount == 0) col.contacts[0] = {own->transform().position().xy(), normal};
                ComponentHooks::CollisionEnter2D(*comp, col);
            }
        }
    }
}

// --- Queries ------------------------------------------------------------------------------------------

std::vector<Collider2D*> Physics2D::CollidersAt(Vec2 point) {
    // Lets a query see moves and collider changes made since the last step.
    Prepare();
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            // The tree matches bounding boxes only, so the exact shape is tested here. A collider
            // with several fixtures is listed once.
            if (c && f->TestPoint(p) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return true;
        }
    } q;
    q.p = B2(point);
    b2AABB box;
    box.lowerBound = q.p;
    box.upperBound = q.p;
    world_->QueryAABB(&q, box);
    std::sort(q.found.begin(), q.found.end(),
              [](const Collider2D* a, const Collider2D* b) { return KeyOf(a) < KeyOf(b); });
    // The result is a member of a local object, which return would copy without the explicit move.
    return std::move(q.found);
}

std::vector<RaycastHit2D> Physics2D::CastRay(Vec2 origin, Vec2 direction, float distance) {
    std::vector<RaycastHit2D> hits;
    // Reported at the origin with distance 0 and no normal. CollidersAt also runs Prepare, so the
    // ray below sees a current world.
    for (Collider2D* c : CollidersAt(origin)) hits.push_back({c, origin, {}, 0, 0});
    Vec2 dir = direction.Normalized();
    // Without a direction or a positive length, NaN included, the colliders at the origin are the
    // whole answer.
    if (dir == Vec2{} || !(distance > 0)) return hits;
    const float length = std::min(distance, kMaxRayLength);

    struct Ray final : b2RayCastCallback {
        std::vector<RaycastHit2D> found;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(f);
            // Box2D takes -1 as a request to ignore this fixture and go on.
            if (!c) return -1;
            // Fixtures arrive in no useful order, so the smallest fraction seen for each collider
            // is kept.
            auto it = std::find_if(found.begin(), found.end(), [c](const RaycastHit2D& h) { return h.collider == c; });
            if (it == found.end())
                found.push_back({c, V2(point), V2(normal), 0, fraction});
            else if (fraction < it->fraction)
                *it = {c, V2(point), V2(normal), 0, fraction};
            return 1;  // the whole ray: every collider along it
        }
    } ray;
    world_->RayCast(&ray, B2(origin), B2(origin + dir * length));
    // A collider cut into pieces can contain the origin in one and be struck in another; it is
    // already listed at distance 0.
    std::erase_if(ray.found, [&](const RaycastHit2D& h) {
        return std::any_of(hits.begin(), hits.end(), [&](const RaycastHit2D& in) { return in.collider == h.collider; });
    });
    for (auto& h : ray.found) h.distance = h.fraction * length;
    std::sort(ray.found.begin(), ray.found.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return KeyOf(a.collider) < KeyOf(b.collider);
    });
    hits.insert(hits.end(), ray.found.begin(), ray.found.end());
    return hits;
}

// --- Tools --------------------------------------------------------------------------------------------

std::uint64_t Physics2D::StateHash() const {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    auto mix = [&h](float v) {
        std::uint32_t bits;
        // Hashes the exact bits, so the smallest difference shows, and 0 and -0 count as
        // different.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            // Bytes are taken by shifting, lowest first, so the machine's byte order doesn't
            // affect the result.
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    for (const auto& b : bodies_) {
        const b2Body* body = b->body;
        mix(body->GetPosition().x);
        mix(body->GetPosition().y);
        mix(body->GetAngle());
        mix(body->GetLinearVelocity().x);
        mix(body->GetLinearVelocity().y);
        mix(body->GetAngularVelocity());
    }
    return h;
}

}  // namespace lumeko
