// The radial force field, and the point and ray queries that taps use.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestSupport.h"

namespace lumeko::test {
namespace {

// Checks the radial force field and the queries against values worked out by hand. A field acts on
// the dynamic bodies that the simulation has found inside its trigger area, so a test steps once
// before switching the field on, and a push of mode Force shows only one step later. The query
// tests mostly need no step, since a query takes in new and moved objects itself. Both fixtures
// own an engine, which the helpers fill with objects.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpPhysicsTypes(); }

    // Puts two circles on one object: the trigger sets the reach, the solid one is an ordinary
    // obstacle. The field comes back with a magnitude of 0, so nothing is pushed until the test
    // sets one.
    RadialForceField2D& MakeBomb(Vec2 at, float radius) {
        GameObject& bomb = MakeObject("Bomb", at);
        auto& area = bomb.AddComponent<CircleCollider2D>();
        area.SetRadius(radius);
        area.SetIsTrigger(true);
        bomb.AddComponent<CircleCollider2D>().SetRadius(0.5f);  // the solid part is not the area
        return bomb.AddComponent<RadialForceField2D>();
    }
    Engine engine;
};

TEST_F(FieldTest, AFieldPushesOnlyTheDynamicBodiesInsideItsArea) {
    RadialForceField2D& field = MakeBomb({0, 0}, 5);
    GameObject& inside = MakeBall("Inside", {3, 0});
    GameObject& diagonal = MakeBall("Diagonal", {-2, -2});
    GameObject& outside = MakeBall("Outside", {8, 0});
    GameObject& fixedOne = MakeBall("Fixed", {0, 3});
    // This body and the kinematic one stand at distance 3, well inside the area of 5, so only
    // their type can keep them from being pushed.
    fixedOne.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Static);
    GameObject& kinematic = MakeBall("Kinematic", {0, -3});
    kinematic.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Kinematic);

    // Gives the world time to find who is inside while the field is still off.
    Steps(engine, 3);
    EXPECT_EQ(inside.GetComponent<Rigidbody2D>()->velocity(), (Vec2{0, 0})) << "a magnitude of 0 pushes nothing";

    field.magnitude = 100;  // set at run time, as a bomb's explosion does
    Steps(engine, 2);       // the push found after one step acts in the next
    auto v = [](GameObject& g) { return g.GetComponent<Rigidbody2D>()->velocity(); };
    EXPECT_FLOAT_EQ(v(inside).x, 100 * 0.02f) << "Δv = F / m × step, away from the centre";
    EXPECT_NEAR(v(inside).y, 0, 1e-6f);
    // The direction from the centre is (-2, -2) / 2.83. Times the same 2 units/s as at distance 3
    // this gives -1.414 on each axis: the strength does not depend on distance here.
    EXPECT_NEAR(v(diagonal).x, -2 / std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(v(diagonal).y, -2 / std::sqrt(2.f), 1e-5f);
    EXPECT_EQ(v(outside), (Vec2{0, 0}));
    EXPECT_EQ(v(fixedOne), (Vec2{0, 0}));
    EXPECT_EQ(v(kinematic), (Vec2{0, 0}));

    field.magnitude = 0;
    // The push found at the end of the step before still acts, so the velocity reaches 2 + 2 = 4
    // although the magnitude is already 0.
    Steps(engine, 1);  // the last push found
    Vec2 coasting = v(inside);
    EXPECT_FLOAT_EQ(coasting.x, 2 * 100 * 0.02f);
    // At 4 units/s the ball gets to about 3.5, still inside the area, so it is the magnitude and
    // not the distance that ends the push.
    Steps(engine, 5);
    EXPECT_EQ(v(inside), coasting) << "off again: no more push";
}

// One setting of the field and the speed that a single push gives. With mass 2 and magnitude 100 a
// constant impulse gives 50, and a force 100 × 0.02 / 2 = 1.
struct FalloffCase {
    const char* name;
    ForceMode2D mode;
    ForceFalloff2D falloff;
    float distanceScale;
    float drag;
    float expectedVelocityX;  // of a body of mass 2 at distance 4, one push after rest
};

TEST_F(FieldTest, ModesFalloffsAndDragComeFromTheData) {
    // At distance 4 inverse linear gives 100 / 4 / 2 = 12.5. Inverse squared with a scale of 0.5
    // sees a distance of 2 and divides by 4, so it gives the same. A drag of 5 turns 50 into 50 /
    // 1.1, about 45.45.
    const FalloffCase cases[] = {
        {"force, constant", ForceMode2D::Force, ForceFalloff2D::Constant, 1, 0, 100 * 0.02f / 2},
        {"impulse, constant", ForceMode2D::Impulse, ForceFalloff2D::Constant, 1, 0, 100.f / 2},
        {"impulse, inverse linear", ForceMode2D::Impulse, ForceFalloff2D::InverseLinear, 1, 0, 100.f / 4 / 2},
        {"impulse, inverse squared, scaled", ForceMode2D::Impulse, ForceFalloff2D::InverseSquared, 0.5f, 0,
         100.f / 4 / 2},
        {"impulse with drag", ForceMode2D::Impulse, ForceFalloff2D::Constant, 1, 5, 100.f / 2 / (1 + 0.02f * 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row: the objects made below belong to it, so it is this one that
        // must be stepped, not the fixture's.
        Engine e;
        RadialForceField2D& field = MakeBomb({0, 0}, 6);
        field.forceMode = c.mode;
        field.falloff = c.falloff;
        field.distanceScale = c.distanceScale;
        field.drag = c.drag;
        GameObject& ball = MakeBall("Ball", {4, 0});
        auto* rb = ball.GetComponent<Rigidbody2D>();
        rb->SetMass(2);
        Steps(e, 1);  // the world finds the overlap
        field.magnitude = 100;
        // An impulse changes the velocity in the step that finds it, whereas a force waits for the
        // next one; either way exactly one push is measured.
        Steps(e, c.mode == ForceMode2D::Force ? 2 : 1);
        field.magnitude = 0;
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocityX, 1e-4f);
    }
}

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpPhysicsTypes(); }
    Engine engine;
};

TEST_F(QueryTest, ThePointQueryFindsTriggersAndPicksOneWhenSeveralOverlap) {
    GameObject& slot = MakeWall("Slot", {0, 0}, {2, 2});
    slot.GetComponent<Collider2D>()->SetIsTrigger(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), slot.GetComponent<Collider2D>()) << "a trigger is found";
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr) << "empty space";

    // What a tap does: a ray of length 150 with no direction.
    RaycastHit2D tap = Physics2D::Raycast({0.5f, 0.5f}, {0, 0}, 150);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap.collider, slot.GetComponent<Collider2D>());
    EXPECT_EQ(tap.point, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(tap.distance, 0.f);
    // The length of 150 counts for nothing without a direction: the slot is only 2 units away and
    // is still not hit.
    EXPECT_FALSE(Physics2D::Raycast({3, 0}, {0, 0}, 150));

    GameObject& item = MakeBall("Item", {0, 0}, 0.8f);  // placed later, in the slot
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), item.GetComponent<Collider2D>()) << "the newest first";
    // Both were at depth 0, where the later one won. Depth is compared first, and the smaller z
    // counts as nearer, so the older slot now wins.
    slot.transform().SetPosition({0, 0, -1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), slot.GetComponent<Collider2D>()) << "nearest the camera first";
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
    // The point is about 1.27 from the centre: beyond the circle's 0.8, but within the 2 × 2
    // square.
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f}), slot.GetComponent<Collider2D>()) << "outside the circle";

    GameObject& edge = MakeObject("Edge", {5, 0});
    edge.AddComponent<EdgeCollider2D>().SetPoints({{0, -1}, {0, 1}});
    // The point lies exactly on the line, and even that does not count as a hit.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr) << "an edge has no inside";
}

TEST_F(QueryTest, ARayReportsTheFirstColliderWithPointNormalDistanceAndFraction) {
    GameObject& wall = MakeWall("Wall", {10, 0}, {2, 10});
    GameObject& near = MakeBall("Near", {5, 0}, 1);
    near.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Static);

    // The direction is not of unit length and must not stretch the ray: it stays 20 long, so the
    // ball's near side at 5 - 1 = 4 has the fraction 4 / 20 = 0.2.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near.GetComponent<Collider2D>());
    EXPECT_NEAR(hit.point.x, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.2f, 1e-5f);

    // The hits come sorted by distance: the ball at 4, then the wall's face at 10 - 1 = 9.
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 20);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider, wall.GetComponent<Collider2D>());
    EXPECT_NEAR(all[1].distance, 9, 1e-3f);

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 3).collider, nullptr) << "too short";
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {-1, 0}, 20).collider, nullptr) << "the other way";
    // The origin is inside the ball of radius 1, so the hit is reported at distance 0 and not
    // where the ray leaves the circle.
    RaycastHit2D fromInside = Physics2D::Raycast({5, 0.5f}, {1, 0}, 20);
    EXPECT_EQ(fromInside.collider, near.GetComponent<Collider2D>()) << "a collider around the origin comes first";
    EXPECT_EQ(fromInside.distance, 0.f);
}

TEST_F(QueryTest, BoundsFollowTheShapeInAndOutOfTheSimulation) {
    GameObject& box = MakeObject("Box", {3, 4}, 90);
    box.transform().SetLocalScale({2, 1, 1});
    auto& col = box.AddComponent<BoxCollider2D>();
    col.SetSize({2, 1});
    col.SetOffset({0.5f, 0});
    // Takes the new collider into the simulation without a step; the check of isSimulated below
    // depends on it.
    Physics2D::Of(engine).Prepare();
    ASSERT_TRUE(col.isSimulated());
    // Along local x the box reaches from 1 - 2 = -1 to 1 + 2 = 3. Turned by 90 degrees that
    // becomes y from 4 - 1 = 3 to 4 + 3 = 7, with x at 3 ± 0.5.
    Bounds2D b = col.bounds();
    // 4 × 1 after the scale, shifted 1 along local x, then turned upright.
    EXPECT_NEAR(b.min.x, 2.5f, 0.02f);
    EXPECT_NEAR(b.max.x, 3.5f, 0.02f);
    EXPECT_NEAR(b.min.y, 3.f, 0.02f);
    EXPECT_NEAR(b.max.y, 7.f, 0.02f);
    box.transform().SetPosition({13, 4, 0});
    EXPECT_NEAR(col.bounds().max.x, 13.5f, 1e-4f) << "moved by code: at once, before the body follows";
    box.transform().SetPosition({3, 4, 0});
    // Out of the simulation the bounds have to come from the shape and the transform alone, and
    // must give the same 3 to 7.
    col.SetEnabled(false);
    Bounds2D outside = col.bounds();
    EXPECT_NEAR(outside.min.y, 3.f, 1e-4f);
    EXPECT_NEAR(outside.max.y, 7.f, 1e-4f);
    EXPECT_TRUE(outside.Contains({3, 6.5f}));
}

}  // namespace
}  // namespace lumeko::test
