// Physics2D: the 2D physics of one engine (a Box2D world), as a subsystem of the frame.
//
// Each fixed step of 0.02 s (frame step 5, after every FixedUpdate) it: teleports the bodies whose objects
// code has moved, builds the colliders enabled or changed since the last step, steps the world (8 velocity
// and 3 position iterations), writes the bodies' poses into their transforms, lets the force fields push the
// bodies inside them (the push acts in the next step, as a force added in FixedUpdate would), then tells the
// components about the contacts and trigger entries that began in the step, in the order the world found
// them. Handlers run after the world has finished stepping, so they may destroy objects, enable and disable
// colliders, change body types or the gravity, and query. An entry is dropped when either collider has left
// the simulation in the meantime (disabled, its object deactivated, freed by a scene load); an object that a
// handler destroyed stays in the world, and keeps receiving the step's entries, until the end of the frame,
// as it does for every other hook. Each entry goes to every component of both colliders' objects, and of
// their bodies' objects when a collider sits on a child of its body: side A's first, then side B's.
//
// Determinism: the same scene with the same inputs gives the same bits on the same binary. Bodies are made
// in the order their components are enabled (the scene's hierarchy order), colliders built in the order
// they were enabled, and queries sort their results by a stable key.
//
// Speed: a body moves at most 2 units a step, 100 units per second; faster motion is clamped by the solver.
//
// Game code uses the static functions, which act on the current engine's physics (made on first use, so an
// engine without physics components pays nothing). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;
class b2World;

namespace lumeko {

class Collider2D;
class RadialForceField2D;
class Rigidbody2D;

/// A ray or point query's answer; reads as false when nothing was hit. The pointer is valid until the
/// collider is freed: keep a Ref<> to it across frames.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;          // where the ray met the collider (the origin for colliders that contain it)
    Vec2 normal;         // the surface normal there; zero for colliders that contain the origin
    float distance = 0;  // from the origin
    float fraction = 0;  // distance / the query's length (0 when the length is 0)

    explicit operator bool() const { return collider != nullptr; }
};

namespace detail {
/// One body of the world: a Rigidbody2D's, or the static body of a scenery object's colliders.
struct PhysicsBody {
    b2Body* body = nullptr;
    GameObject* object = nullptr;      // the object whose transform the body follows
    Rigidbody2D* rigidbody = nullptr;  // nullptr for scenery
    std::vector<Collider2D*> colliders;
    // The transform's world pose and scale when the body and it last agreed.
    Vec3 syncedPosition;
    Quat syncedRotation;
    Vec3 syncedScale{1, 1, 1};
    std::uint64_t syncedStamp = 0;  // Transform::Stamps() when the synced placement was read
    // The body pose last written into the transform, to skip bodies that did not move.
    float writtenX = 0, writtenY = 0, writtenAngle = 0;
    float autoMass = 0;  // area × density of the non-trigger colliders
    std::uint32_t fieldStamp = 0;
    bool massDirty = false;
};
}  // namespace detail

class Physics2D final : public Subsystem {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// The engine's physics, installed on first use.
    static Physics2D& Of(Engine& engine);
    /// The current engine's physics.
    static Physics2D& Current() { return Of(Engine::Current()); }

    // The game's surface, on the current engine.
    /// World gravity in units per second squared; (0, 0) until set. Setting it wakes every body.
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    /// The collider at a world point, triggers included; when several contain it, the one nearest the camera
    /// (smallest world z of its object), then the most recently created. nullptr when none.
    static Collider2D* OverlapPoint(Vec2 point);
    /// Every collider at the point, in that order.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point);
    /// The first collider along the ray, triggers included: colliders containing the origin first (in the
    /// order above), then by distance, then by that order. A zero direction or a length of 0 asks for the
    /// colliders at the origin.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance);
    /// Every collider along the ray, in that order, each once.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance);

    // The same on this physics, whichever engine is current.
    Vec2 worldGravity() const;
    void SetWorldGravity(Vec2 gravity);
    std::vector<Collider2D*> CollidersAt(Vec2 point);
    std::vector<RaycastHit2D> CastRay(Vec2 origin, Vec2 direction, float distance);

    void FixedStep(float dt) override;
    /// Busy while a body is awake, a collider waits to be built or a force field touches a dynamic body.
    double IdleSeconds() const override;
    /// With nothing of the old scene left in it, the next scene gets a new world: the broad phase's
    /// history (proxy ids, pair order) would otherwise make a level's play depend on what ran before it.
    void SceneUnloaded() override;

    // For tests, tools and benchmarks.
    b2World& world() { return *world_; }
    /// A hash of every body's position, angle and velocities, bit for bit, in creation order.
    std::uint64_t StateHash() const;
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    std::int64_t stepCount() const { return stepCount_; }
    /// Teleports moved bodies and builds pending colliders now (the step and the queries do it themselves).
    void Prepare();

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class RadialForceField2D;
    struct Callbacks;
    struct PendingContact;
    struct PairHash {
        size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
            return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };

    // Registration by the components (their OnEnable / OnDisable).
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void Queue(Collider2D& c);
    void AddField(RadialForceField2D& f) { fields_.push_back(&f); }
    void RemoveField(RadialForceField2D& f);
    void ApplyMass(detail::PhysicsBody& b);
    void ChangeBodyType(detail::PhysicsBody& b, BodyType2D type);

    /// Prepare() only when colliders wait to be built: what a body's mass needs, at the cost of a check.
    void PrepareIfPending() {
        if (!queued_.empty()) Prepare();
    }
    /// Whether the body still stands where its object's transform says.
    static bool InSync(const detail::PhysicsBody& b);
    void SyncFromTransforms();
    void Flush();
    void Detach(Collider2D& c);
    void BuildFixtures(Collider2D& c, detail::PhysicsBody& b);
    detail::PhysicsBody& NewBody(GameObject& object, Rigidbody2D* rb);
    void DestroyBody(detail::PhysicsBody& b);
    void QueueCollidersOf(GameObject& object, bool isBodyObject);
    void ApplyFields(float dt);
    void SyncToTransforms();
    void Dispatch();
    void WakeAll();
    bool InPlay(const Ref<Collider2D>& ref, std::uint32_t generation, const Collider2D*& out) const;

    Engine& engine_;
    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<detail::PhysicsBody>> bodies_;  // creation order
    std::unordered_map<const GameObject*, detail::PhysicsBody*> sceneryBodies_;
    std::vector<Collider2D*> queued_;
    std::vector<RadialForceField2D*> fields_;
    std::vector<PendingContact> pending_;
    // Touching fixture pairs per collider pair (by instance ids), so that a pair made of several fixtures
    // (cut polygons, edge chains) begins once.
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, int, PairHash> touches_;
    // Pairs whose contacts the world remade (a body type change, a rebuilt shape) while they touched: their
    // next begin, within one step, is the same touch and is not reported.
    std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, PairHash> graced_;
    bool gracing_ = false;
    std::uint32_t fieldStamp_ = 0;
    std::int64_t stepCount_ = 0;
};

/// Installs the physics in `engine` (once; later calls return the same one).
Physics2D& InstallPhysics(Engine& engine);

}  // namespace lumeko
