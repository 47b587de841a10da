// Physics components as scene data: every field by name, enums by their names, template copies, errors.
#include <gtest/gtest.h>

#include "platform/engine/SceneBuilder.h"
#include "platform/physics/PhysicsSettings2D.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace lumeko::test {
namespace {

// Each test gets its own engine, with the scene file registered under a name but not yet loaded.
class SceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpPhysicsTypes();
        engine.content().AddScene("Physics", LUMEKO_TEST_DIR "/platform/physics/fixtures/Physics.json");
    }
    Engine engine;
};

TEST_F(SceneDataTest, EveryFieldLoadsAndReachesTheSimulation) {
    // The load returns an error that tests as true, so false means success. It is an ASSERT
    // because the lookups below dereference what they find.
    ASSERT_FALSE(engine.LoadSceneNow("Physics"));
    GameObject* ball = GameObject::Find("Ball");
    auto* rb = ball->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), BodyType2D::Kinematic);
    EXPECT_EQ(rb->mass(), 3.f);
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->linearDrag(), 0.1f);
    EXPECT_EQ(rb->angularDrag(), 0.2f);
    EXPECT_EQ(rb->velocity(), (Vec2{1, 0}));
    EXPECT_EQ(rb->angularVelocity(), 0.f) << "a frozen rotation does not turn";
    auto* circle = ball->GetComponent<CircleCollider2D>();
    EXPECT_EQ(circle->radius(), 0.75f);
    EXPECT_EQ(circle->offset(), (Vec2{0.25f, 0}));
    EXPECT_EQ(circle->friction(), 0.2f);
    EXPECT_EQ(circle->bounciness(), 0.5f);
    EXPECT_EQ(circle->density(), 2.f);
    // The ball stands at (1, 2), so the offset puts the circle's centre at x = 1.25 and its right
    // edge at 2.0. Without the offset the edge would be at 1.75 and this point would miss.
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 2}), circle) << "offset and radius reached the shape";

    EXPECT_TRUE(GameObject::Find("Slot")->GetComponent<BoxCollider2D>()->isTrigger());
    EXPECT_EQ(Physics2D::OverlapPoint({-2.6f, 0.4f}), GameObject::Find("Slot")->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({9.5f, 1}), GameObject::Find("Ramp")->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({6.5f, 1.5f}), nullptr) << "above the ramp's slope";
    EXPECT_FALSE(GameObject::Find("Floor")->GetComponent<EdgeCollider2D>()->enabled());
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}, 10)) << "the disabled floor is not there";

    auto* field = GameObject::Find("Bomb")->GetComponent<RadialForceField2D>();
    EXPECT_EQ(field->forceMode, ForceMode2D::Impulse);
    EXPECT_EQ(field->falloff, ForceFalloff2D::InverseSquared);
    EXPECT_EQ(field->distanceScale, 0.5f);
    EXPECT_EQ(field->drag, 1.f);
    EXPECT_EQ(field->angularDrag, 2.f);

    Steps(engine, 10);
    // Ten steps of 0.02 s at speed 1 add 0.2 to the starting x of 1. The exact check on y shows
    // that gravity leaves a kinematic body alone, even with a gravity scale of 0.5.
    EXPECT_NEAR(ball->transform().position().x, 1.2f, 1e-5f) << "kinematic at its own velocity";
    EXPECT_EQ(ball->transform().position().y, 2.f);
}

TEST_F(SceneDataTest, ACopyKeepsEveryFieldAndGetsItsOwnBody) {
    ASSERT_FALSE(engine.LoadSceneNow("Physics"));
    GameObject& copy = GameObject::Instantiate(*GameObject::Find("Ball"));
    // No step runs between this move and the overlap query below, so the query itself has to see
    // the new position. The copy's circle reaches from x = 19.5 to 21.0.
    copy.transform().SetPosition({20, 0, 0});
    auto* rb = copy.GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), BodyType2D::Kinematic);
    EXPECT_EQ(rb->mass(), 3.f);
    EXPECT_EQ(copy.GetComponent<CircleCollider2D>()->radius(), 0.75f);
    EXPECT_EQ(Physics2D::OverlapPoint({20.9f, 0}), copy.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::Of(engine).bodyCount(), 5) << "two bodies and three scenery objects";
}

TEST_F(SceneDataTest, BadValuesNameTheFieldAndLoadNothing) {
    // The expected text is searched for inside the message, so it need only hold the part that
    // names the component and field. In the points case [1] is the zero-based index of the bad
    // element, the 3.
    struct Case {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({"type": "Rigidbody2D", "bodyType": "Floating"})",
         "Rigidbody2D.bodyType: expected one of Dynamic, Kinematic, Static"},
        {R"({"type": "RadialForceField2D", "falloff": "Linear"})",
         "RadialForceField2D.falloff: expected one of Constant, InverseLinear, InverseSquared"},
        {R"({"type": "PolygonCollider2D", "points": [[0, 0], 3]})", "PolygonCollider2D.points: [1]:"},
        {R"({"type": "BoxCollider2D", "size": 2})", "BoxCollider2D.size:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        std::string text = std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}";
        auto built = SceneBuilder::BuildSceneText(engine, text, "bad.json");
        // Must stop the test on failure, since the next line dereferences the error.
        ASSERT_TRUE(built.error);
        EXPECT_NE(built.error->ToString().find(c.expected), std::string::npos) << built.error->ToString();
    }
    // The physics subsystem comes into being on first use, so its absence shows that no component
    // got that far. This holds only while nothing earlier in the test touches physics.
    EXPECT_EQ(engine.GetSubsystem<Physics2D>(), nullptr) << "nothing of a bad file reached the world";
}

TEST_F(SceneDataTest, ASceneSetsItsStartingGravityAndCodeStillHasTheLastWord) {
    engine.content().AddScene("Gravity", LUMEKO_TEST_DIR "/platform/physics/fixtures/Gravity.json");
    ASSERT_FALSE(engine.LoadSceneNow("Gravity"));
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -50}));
    GameObject* ball = GameObject::Find("Ball");
    Steps(engine, 10);
    // 10 steps of 0.02 s from rest under -50: the semi-implicit solver falls 50 * 0.02^2 * (1 + ... + 10).
    EXPECT_NEAR(ball->transform().position().y, 10 - 50 * 0.0004f * 55, 1e-3f);

    Physics2D::SetGravity({0, 0});  // what a play switch does when it stops the world
    float y = ball->transform().position().y;
    auto* rb = ball->GetComponent<Rigidbody2D>();
    // The ball is falling at 10 by now. Without this it would coast another 1.0 in the five steps,
    // and the check could not tell that from returning gravity.
    rb->SetVelocity({0, 0});
    Steps(engine, 5);
    EXPECT_EQ(ball->transform().position().y, y) << "the scene's setting does not come back by itself";

    // Set while in the world (from code or an animation), the field applies at once.
    GameObject::Find("Settings")->GetComponent<PhysicsSettings2D>()->SetGravity({10, 0});
    EXPECT_EQ(Physics2D::gravity(), (Vec2{10, 0}));

    ASSERT_FALSE(engine.LoadSceneNow("Physics"));
    EXPECT_EQ(Physics2D::gravity(), (Vec2{10, 0})) << "a scene without settings leaves the gravity as it is";
}

TEST_F(SceneDataTest, ShapesWithoutAreaAreReportedAndLeftOut) {
    Log::StartCapture();
    GameObject& flat = MakeObject("Flat", {0, 0});
    // Three points on one line enclose nothing.
    flat.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1, 0}, {2, 0}});
    GameObject& dot = MakeObject("Dot", {3, 0});
    dot.AddComponent<CircleCollider2D>().SetRadius(0);
    GameObject& stub = MakeObject("Stub", {6, 0});
    stub.AddComponent<EdgeCollider2D>().SetPoints({{0, 0}, {0.001f, 0}});
    // Builds the shapes without stepping, which is when the three reports are written, in the
    // order the objects were made.
    Physics2D::Of(engine).Prepare();
    auto lines = Log::Captured();
    // Capture ends before the assertions, so a failing one cannot leave it switched on for later
    // tests.
    Log::StopCapture();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Flat: PolygonCollider2D: the outline has no area"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Dot: CircleCollider2D"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Stub: EdgeCollider2D"), std::string::npos) << lines[2];
    Steps(engine, 2);  // and the world steps on without them
}

}  // namespace
}  // namespace lumeko::test
