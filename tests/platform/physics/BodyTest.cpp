// Bodies: gravity, forces and impulses, mass, body types, and the transform kept in step both ways.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestSupport.h"

namespace lumeko::test {
namespace {

// Drives rigid bodies through a real engine and compares velocity, position, mass and angle with
// values worked out by hand for steps of 0.02 s. The tests build objects with the support helpers,
// change them through Rigidbody2D, Physics2D or the transform, advance with Steps and read the
// result back. Some checks come before the step on purpose, to tell what acts at once from what
// waits for the simulation. The engine is a fixture member, so each test starts with its own;
// tests that set no gravity rely on there being none.
class BodyTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpPhysicsTypes(); }
    Engine engine;
};

TEST_F(BodyTest, AnEngineWithoutPhysicsComponentsHasNoPhysics) {
    GameObject::Create("Plain");
    Steps(engine, 3);
    EXPECT_EQ(engine.GetSubsystem<Physics2D>(), nullptr);
    // No step runs between this call and the check, so the subsystem must come from adding the
    // component, not from the next frame.
    MakeBall("Ball", {0, 0});
    EXPECT_NE(engine.GetSubsystem<Physics2D>(), nullptr) << "made by the first physics component";
}

TEST_F(BodyTest, ABodyFallsOnlyOnceGravityIsSwitchedOn) {
    GameObject& ball = MakeBall("Ball", {1, 10});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    Physics2D::SetGravity({0, 0});
    Steps(engine, 60);  // long enough for the body to fall asleep
    EXPECT_EQ(ball.transform().position(), (Vec3{1, 10, 0}));
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));

    // Nothing else touches the ball here, so the change of gravity itself has to wake the sleeping
    // body.
    Physics2D::SetGravity({0, -50});
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -50}));
    Steps(engine, 1);
    EXPECT_FLOAT_EQ(rb->velocity().y, -50 * 0.02f) << "one step of gravity, even after sleeping";
    Steps(engine, 49);
    // 1 + 49 = 50 steps of 0.02 s make one second, hence -50. The fall is 50 × 0.0004 × 1275 =
    // 25.5, which takes the ball from 10 to -15.5.
    EXPECT_NEAR(rb->velocity().y, -50.f, 1e-3f);
    // Semi-implicit Euler: after n steps the fall is g h² n(n+1)/2.
    EXPECT_NEAR(ball.transform().position().y, 10 - 50 * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(ball.transform().position().x, 1.f);

    // Gravity stays at -50 for the world. The ball keeps the speed it has and merely stops gaining
    // more, so it still moves down.
    rb->SetGravityScale(0);
    float vy = rb->velocity().y;
    Steps(engine, 5);
    EXPECT_FLOAT_EQ(rb->velocity().y, vy) << "a gravity scale of 0 floats";
}

// One row of the table: an impulse changes velocity by J / m (10 / 2 = 5), a force by F × step / m
// (100 × 0.02 / 2 = 1). The expected value is a change, added to the starting velocity of (1, 1).
struct ForceCase {
    const char* name;
    ForceMode2D mode;
    Vec2 force;
    float mass;
    Vec2 expectedDelta;  // velocity change over one step
};

TEST_F(BodyTest, ImpulsesAndForcesChangeVelocityByTheExpectedAmounts) {
    const ForceCase cases[] = {
        {"impulse", ForceMode2D::Impulse, {10, 0}, 2, {5, 0}},
        {"impulse, heavier", ForceMode2D::Impulse, {0, -12}, 4, {0, -3}},
        {"force over one step", ForceMode2D::Force, {100, 0}, 2, {100 * 0.02f / 2, 0}},
        {"force, diagonal", ForceMode2D::Force, {30, 40}, 5, {30 * 0.02f / 5, 40 * 0.02f / 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& ball = MakeBall(c.name, {0, 0});
        auto* rb = ball.GetComponent<Rigidbody2D>();
        // The mass must be set before AddForce, since an impulse is divided by it during the call.
        rb->SetMass(c.mass);
        // Starting from a velocity other than zero shows that the push is added to it and does not
        // replace it.
        rb->SetVelocity({1, 1});
        rb->AddForce(c.force, c.mode);
        if (c.mode == ForceMode2D::Impulse) {
            EXPECT_FLOAT_EQ(rb->velocity().x, 1 + c.expectedDelta.x) << "an impulse acts at once";
            EXPECT_FLOAT_EQ(rb->velocity().y, 1 + c.expectedDelta.y);
        } else {
            EXPECT_EQ(rb->velocity(), (Vec2{1, 1})) << "a force waits for the step";
        }
        Steps(engine, 1);
        EXPECT_FLOAT_EQ(rb->velocity().x, 1 + c.expectedDelta.x);
        EXPECT_FLOAT_EQ(rb->velocity().y, 1 + c.expectedDelta.y);
        // A second step would show a force that was not cleared: the first force row would reach 3
        // instead of 2.
        Steps(engine, 1);
        EXPECT_FLOAT_EQ(rb->velocity().x, 1 + c.expectedDelta.x) << "a force lasts one step";
        // The step after Destroy lets the frame end and the ball go, so the next row's ball does
        // not start on top of it at the origin.
        GameObject::Destroy(ball);
        Steps(engine, 1);
    }
}

TEST_F(BodyTest, MassComesFromTheSettingOrFromTheCollidersDensity) {
    GameObject& box = MakeObject("Box", {0, 0});
    auto& rb = box.AddComponent<Rigidbody2D>();
    auto& col = box.AddComponent<BoxCollider2D>();
    col.SetSize({2, 1});
    col.SetDensity(3);
    EXPECT_FLOAT_EQ(rb.mass(), 1) << "the default mass, whatever the colliders";
    rb.AddForce({6, 0}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(rb.velocity().x, 6);

    rb.SetUseAutoMass(true);
    EXPECT_FLOAT_EQ(rb.mass(), 6) << "area 2 × density 3";
    // Impulses add up, so without this reset the next check would read 6 + 1 = 7 instead of 6 / 6
    // = 1.
    rb.SetVelocity({});
    rb.AddForce({6, 0}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(rb.velocity().x, 1);

    auto& area = box.AddComponent<CircleCollider2D>();
    area.SetRadius(5);
    // The mass has to be worked out again when the flag changes, as a solid circle of radius 5
    // would count with its area.
    area.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(rb.mass(), 6) << "a trigger adds no mass";

    // Back to the set mass, still 1. The refused call must log exactly one message and leave that
    // value alone.
    rb.SetUseAutoMass(false);
    Log::StartCapture();
    rb.SetMass(0);
    EXPECT_EQ(Log::Captured().size(), 1u) << "a mass of 0 is refused";
    Log::StopCapture();
    EXPECT_FLOAT_EQ(rb.mass(), 1);
}

TEST_F(BodyTest, FrozenRotationKeepsTheAngleWhenHitOffCentre) {
    Physics2D::SetGravity({0, -50});
    MakeWall("Floor", {0, 0}, {20, 1});
    GameObject& free = MakeObject("Free", {-4, 3});
    free.AddComponent<Rigidbody2D>();
    free.AddComponent<BoxCollider2D>().SetSize({3, 1});
    GameObject& locked = MakeObject("Locked", {4, 3});
    locked.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
    locked.AddComponent<BoxCollider2D>().SetSize({3, 1});
    // Each lands on one corner first.
    free.transform().SetLocalEulerAngles({0, 0, 20});
    // The lock holds against contacts, not against code: set before this line, it still lets the
    // tilt through, and 20 is the angle to keep.
    locked.transform().SetLocalEulerAngles({0, 0, 20});
    // Two seconds; the fall of about 1.5 units takes some 12 steps, so both boxes have long since
    // landed.
    Steps(engine, 100);
    EXPECT_NE(free.GetComponent<Rigidbody2D>()->rotation(), 20.f);
    EXPECT_FLOAT_EQ(locked.GetComponent<Rigidbody2D>()->rotation(), 20.f);
    EXPECT_EQ(locked.GetComponent<Rigidbody2D>()->angularVelocity(), 0.f);
}

TEST_F(BodyTest, ABodyMadeStaticStopsAndStays) {
    Physics2D::SetGravity({0, -50});
    GameObject& ball = MakeBall("Ball", {0, 10});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetVelocity({5, 0});
    Steps(engine, 10);
    // The change of type clears the velocity at once, before another step.
    rb->SetBodyType(BodyType2D::Static);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    Vec3 at = ball.transform().position();
    // Both calls must be dropped, not stored for the time when the body is dynamic again.
    rb->AddForce({0, 100}, ForceMode2D::Impulse);
    rb->SetVelocity({3, 3});
    Steps(engine, 50);
    EXPECT_EQ(ball.transform().position(), at) << "no gravity, force or velocity moves a static body";
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));

    // From rest the ball sinks 0.02 × (1 + 2 + 3 + 4 + 5) = 0.3. Had it kept the refused (3, 3),
    // the five steps would add up to 0.02 × (2 + 1 + 0 - 1 - 2) = 0, and it would not be lower.
    rb->SetBodyType(BodyType2D::Dynamic);
    Steps(engine, 5);
    EXPECT_LT(ball.transform().position().y, at.y) << "made dynamic again, it falls";
}

TEST_F(BodyTest, AKinematicBodyMovesByItsVelocityAndPushesWithoutBeingPushed) {
    GameObject& pusher = MakeObject("Pusher", {0, 0});
    auto& prb = pusher.AddComponent<Rigidbody2D>();
    prb.SetBodyType(BodyType2D::Kinematic);
    pusher.AddComponent<BoxCollider2D>();
    prb.SetVelocity({10, 0});
    GameObject& ball = MakeBall("Ball", {2, 0});
    Physics2D::SetGravity({0, -50});
    Steps(engine, 25);
    // 25 steps × 0.02 s × 10 = 5: the contact with the ball costs the pusher no distance.
    EXPECT_NEAR(pusher.transform().position().x, 5, 1e-4f);
    EXPECT_EQ(pusher.transform().position().y, 0.f) << "no gravity for a kinematic body";
    EXPECT_FLOAT_EQ(prb.velocity().x, 10);
    EXPECT_GT(ball.transform().position().x, 5.4f) << "pushed ahead";
}

TEST_F(BodyTest, TheTransformAndTheBodyFollowEachOther) {
    GameObject& ball = MakeBall("Ball", {0, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetVelocity({10, 0});
    rb->SetAngularVelocity(90);
    ball.transform().SetLocalPosition({0, 0, 3});  // depth is the object's own
    Steps(engine, 10);
    // 10 steps are 0.2 s, so 10 units/s give 2 units and 90 degrees/s give 18 degrees.
    EXPECT_NEAR(ball.transform().position().x, 2, 1e-5f);
    EXPECT_EQ(ball.transform().position().z, 3.f);
    EXPECT_NEAR(ball.transform().eulerAngles().z, 18, 1e-3f);

    ball.transform().SetPosition({-5, 7, 3});
    ball.transform().SetEulerAngles({0, 0, 45});
    EXPECT_EQ(rb->position(), (Vec2{2, 0})) << "the body moves at the next step or query";
    // The query brings the body up to date with the transform first, so the check of the old
    // position has to stand above it.
    EXPECT_EQ(Physics2D::OverlapPoint({-5, 7}), ball.GetComponent<Collider2D>());
    EXPECT_EQ(rb->position(), (Vec2{-5, 7}));
    EXPECT_NEAR(rb->rotation(), 45, 1e-4f);
    EXPECT_FLOAT_EQ(rb->velocity().x, 10) << "a teleport keeps the velocity";
    Steps(engine, 1);
    EXPECT_NEAR(ball.transform().position().x, -4.8f, 1e-5f);

    // Under a moved, rotated parent the body follows the world pose.
    GameObject& holder = MakeObject("Holder", {100, 0}, 90);
    // The flag keeps the world pose, so the ball stays at x = -4.8 although its parent is at 100
    // and turned by 90 degrees.
    ball.SetParent(&holder, true);
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    // Only the parent is moved, by -50 in x. The child's body has to notice: -4.8 - 50 = -54.8,
    // with the velocities cleared so that the step adds nothing.
    holder.transform().SetPosition({50, 0, 0});
    Steps(engine, 1);
    EXPECT_NEAR(rb->position().x, -54.8f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().x, -54.8f, 1e-3f);
}

TEST_F(BodyTest, ADisabledBodyLeavesAndComesBackWithItsVelocity) {
    GameObject& ball = MakeBall("Ball", {0, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetVelocity({4, 0});
    rb->SetEnabled(false);
    EXPECT_FALSE(rb->isSimulated());
    EXPECT_FALSE(ball.GetComponent<Collider2D>()->isSimulated());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "its colliders leave with it";
    Steps(engine, 5);
    EXPECT_EQ(ball.transform().position().x, 0.f);
    // The velocity was kept while the body was out: 5 steps × 0.02 s × 4 = 0.4, counted from here
    // and not from the steps it missed.
    rb->SetEnabled(true);
    Steps(engine, 5);
    EXPECT_FLOAT_EQ(rb->velocity().x, 4);
    EXPECT_NEAR(ball.transform().position().x, 0.4f, 1e-5f);
    EXPECT_EQ(Physics2D::OverlapPoint(ball.transform().position().xy()), ball.GetComponent<Collider2D>());
}

}  // namespace
}  // namespace lumeko::test
