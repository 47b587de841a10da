// Small scenes and a recording component shared by the physics tests, the state-hash tool and nothing else.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/RadialForceField2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko::test {

/// One report as a component saw it, copied out of the call (the call's pointers die with it).
struct Report {
    std::string kind;   // "collision" or "trigger"
    std::string self;   // the receiving object's name
    std::string other;  // Collision2D::gameObject's name, or the entering collider's object's name
    bool otherHasBody = false;
    Vec2 point, normal, relativeVelocity;
    int contactCount = 0;
};

/// Writes every contact and trigger report into a shared journal, then runs an optional reaction.
class ContactLog : public Component {
public:
    static std::vector<Report>& Journal();
    std::function<void(ContactLog&, const Collision2D&)> onCollision;
    std::function<void(ContactLog&, Collider2D&)> onTrigger;

protected:
    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

/// Registers the physics types and ContactLog; clears the journal.
void SetUpPhysicsTypes();

/// Runs `steps` frames of exactly one fixed step each.
void Steps(Engine& engine, int steps);

GameObject& MakeObject(const std::string& name, Vec2 position, float degrees = 0, GameObject* parent = nullptr);
/// A dynamic body with a circle collider.
GameObject& MakeBall(const std::string& name, Vec2 position, float radius = 0.5f);
/// Fixed scenery: a box collider without a body.
GameObject& MakeWall(const std::string& name, Vec2 position, Vec2 size);

/// The determinism scene: a walled pit, a ramp, a bouncy edge, a kinematic paddle, a trigger that kicks
/// what enters it, a bomb field that fires for a while, a sticky border that freezes what touches it, and
/// `bodies` dynamic circles, boxes and concave shapes. Gravity switches on at step 10.
struct PileScene {
    explicit PileScene(int bodies);
    /// One fixed step, with the scene's own scripted events at their steps.
    void Step(Engine& engine);
    int step = 0;
    RadialForceField2D* bomb = nullptr;
};

/// The state hash of the pile scene after `steps` steps in a fresh engine.
std::uint64_t PileHash(int bodies, int steps);

}  // namespace lumeko::test
