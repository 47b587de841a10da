// Physics2D: the 2D physics of one engine (a Box2D world), as a subsystem of the frame.
//
// Each fixed step of 0.02 s (frame step 5, after every FixedUpdate) it: teleports the bodies whose objects
// code has moved, builds the colliders enabled or changed since the last step, applies the force fields,
// steps the world (8 velocity and 3 position iterations), writes the bodies' poses into their transforms,
// then tells the components about the contacts and trigger entries that began in the step, in the order the
// world found them. Handlers run after the world has finished stepping, so they may destroy objects, enable
// and disable colliders, change body types or the gravity; an entry whose collider was freed, disabled or
// put on an inactive object in the meantime is dropped. Each entry goes to every component of both
// colliders' objects, and of their bodies' objects when a collider sits on a child of its body.
//
// Determinism: the same scene with the same inputs gives the same bits on the same binary. Bodies are made
// in the order their components are enabled (the scene's hierarchy order), colliders built in the order
// they were enabled, and queries sort their results by a stable key.
//
// Speed: a body moves at most 2 units a step, 100 units per second; faster velocities are clamped.
//
// Game code uses the static functions, which act on the current engine's physics (made on first use).
// Main thread only; nothing here may be called from inside the world's step (nothing of ours runs there).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

class b2Body;
class b2Fixture;
class b2World;

namespace lumeko {

class Collider2D;
class RadialForceField2D;
class Rigidbody2D;

/// A ray or point query's answer; reads as false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;           // where the ray met the collider (the origin for colliders that contain it)
    Vec2 normal;          // the surface normal there; zero for colliders that contain the origin
    float distance = 0;   // from the origin
    float fraction = 0;   // distance / the query's length (0 when the length is 0)

    explicit operator bool() const { return collider != nullptr; }
};

namespace detail {
/// One body of the world: a Rigidbody2D's, or the static body of a scenery object's colliders.
struct PhysicsBody {
    b2Body* body = nullptr;
    GameObject* object = nullptr;      // the object whose transform the body follows
    Rigidbody2D* rigidbody = nullptr;  // nullptr for scenery
    std::vector<Collider2D*> colliders;
    Vec3 syncedPosition;               // the transform's world pose when the body and it last agreed
    Quat syncedRotation;
    float syncedAngle = 0;             // the body angle written into the transform, radians
    std::uint32_t fieldStamp = 0;      // last field pass that pushed this body
    bool massDirty = false;
};
}  // namespace detail

class Physics2D final : public Subsystem {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D() override;

    /// The engine's physics, installed on first use.
    static Physics2D& Of(Engine& engine);
    /// The current engine's physics.
    static Physics2D& Current() { return Of(Engine::Current()); }

    // The game's surface, on the current engine.
    /// World gravity in units per second squared; (0, 0) until set. Setting it wakes every body.
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    /// The collider at a world point, triggers included; when several overlap it, the one nearest the camera
    /// (smallest world z of its object), then the most recently created. nullptr when none.
    static Collider2D* OverlapPoint(Vec2 point);
    /// Every collider at the point, in that order.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point);
    /// The first collider along the ray (triggers included): colliders containing the origin first (by the
    /// order above), then by distance. A zero direction or length asks for the colliders at the origin.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance);
    /// Every collider along the ray, in that order, each once.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance);

    void FixedStep(float dt) override;

    // For tests, tools and benchmarks.
    b2World& world() { return *world_; }
    /// A hash of every body's position, angle and velocities, bit for bit, in creation order.
    std::uint64_t StateHash() const;
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    std::int64_t stepCount() const { return stepCount_; }
    /// Builds pending colliders and teleports moved bodies now (the step and the queries do it themselves).
    void Prepare();

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class RadialForceField2D;
    struct Callbacks;
    struct PendingContact;

    // Registration by the components (their OnEnable / OnDisable).
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void Queue(Collider2D& c);
    void AddField(RadialForceField2D& f) { fields_.push_back(&f); }
    void RemoveField(RadialForceField2D& f);
    void ApplyMass(detail::PhysicsBody& b);

    void SyncFromTransforms();
    void Flush();
    void Attach(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    void Detach(Collider2D& c);
    void BuildFixtures(Collider2D& c, detail::PhysicsBody& b);
    detail::PhysicsBody& OwnerOf(Collider2D& c);
    detail::PhysicsBody& NewBody(GameObject& object, Rigidbody2D* rb);
    void DestroyBody(detail::PhysicsBody& b);
    void ApplyFields(float dt);
    void SyncToTransforms();
    void Dispatch();
    void WakeAll();

    Engine& engine_;
    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<detail::PhysicsBody>> bodies_;  // creation order
    std::unordered_map<const GameObject*, detail::PhysicsBody*> sceneryBodies_;
    std::vector<Collider2D*> queued_;
    std::vector<RadialForceField2D*> fields_;
    std::vector<PendingContact> pending_, dispatching_;
    // Touching fixture pairs per collider pair, for colliders made of several fixtures: a pair begins once.
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> multiFixtureTouches_;  // by instance ids
    std::uint32_t fieldStamp_ = 0;
    std::int64_t stepCount_ = 0;
    bool massDirty_ = false;
};

/// Installs the physics in `engine` (once; later calls return the same one). Call before loading scenes.
Physics2D& InstallPhysics(Engine& engine);

}  // namespace lumeko
