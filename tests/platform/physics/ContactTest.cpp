// Contact and trigger reports: who is told, what they are told, once per entry, and handlers that change
// the world while the step's reports are still being delivered.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace lumeko::test {
namespace {

// Lets bodies land on floors and cross triggers, then checks the reports their objects receive.
// ContactLog components add a Report to one shared journal, which the tests count by kind,
// receiver and partner; their onCollision and onTrigger hooks let a test act in the middle of
// delivery. The later tests use these hooks to disable, destroy, reload or freeze things while
// other reports of the same step are still waiting. The journal is static, so exact counts need it
// to be empty when a test begins.
class ContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpPhysicsTypes();
        Physics2D::SetGravity({0, -50});
    }
    static std::vector<Report>& journal() { return ContactLog::Journal(); }
    // Counts the reports that `self` received. With `other` left out any partner matches, so an
    // unexpected one shows up in the count too.
    static int Count(const std::string& kind, const std::string& self, const std::string& other = "") {
        int n = 0;
        for (const Report& r : journal())
            if (r.kind == kind && r.self == self && (other.empty() || r.other == other)) ++n;
        return n;
    }
    Engine engine;
};

TEST_F(ContactTest, ALandingIsReportedOnceToBothSidesWithPointNormalAndVelocity) {
    GameObject& floor = MakeWall("Floor", {0, 0}, {20, 1});
    floor.AddComponent<ContactLog>();
    GameObject& ball = MakeBall("Ball", {0, 3});
    ball.AddComponent<ContactLog>();
    // The ball lands after about 14 steps. The remaining ones let it rest on the floor, where a
    // lasting contact must not be reported again.
    Steps(engine, 60);

    // These are ASSERTs because the pointers below are dereferenced: without a report for each
    // side one of them would stay null.
    ASSERT_EQ(Count("collision", "Ball"), 1);
    ASSERT_EQ(Count("collision", "Floor"), 1);
    EXPECT_EQ(Count("trigger", "Ball"), 0);
    const Report* onBall = nullptr;
    const Report* onFloor = nullptr;
    // Sorts the reports by receiver; a later one would overwrite an earlier one, which the counts
    // above rule out for collisions.
    for (const Report& r : journal()) (r.self == "Ball" ? onBall : onFloor) = &r;
    EXPECT_EQ(onBall->other, "Floor");
    EXPECT_FALSE(onBall->otherHasBody) << "scenery has no body";
    EXPECT_TRUE(onFloor->otherHasBody);
    EXPECT_NEAR(onBall->normal.x, 0, 1e-5f);
    EXPECT_NEAR(onBall->normal.y, 1, 1e-5f) << "the way the ball is pushed";
    EXPECT_NEAR(onFloor->normal.y, -1, 1e-5f);
    EXPECT_NEAR(onBall->point.x, 0, 1e-3f);
    EXPECT_NEAR(onBall->point.y, 0.5f, 0.05f);
    // Fallen 2 units: about sqrt(2 g h) = 14 units/s, before the contact stopped it.
    EXPECT_NEAR(onBall->relativeVelocity.y, 14, 1.f) << "the other's velocity minus its own";
    // For the floor it is the ball's velocity minus zero, so the sign flips: -14 here against 0 -
    // (-14) = 14 on the ball.
    EXPECT_NEAR(onFloor->relativeVelocity.y, -14, 1.f);
    // The report holds the speed of the impact, while the body already shows what the contact left
    // of it.
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().y, 0, 0.1f) << "at rest now";
}

TEST_F(ContactTest, HandlersSeeThePositionsAndFieldEffectsOfTheCompletedStep) {
    // A ball crosses a dragging field, then hits a wall. What each handler reads must be the state the step
    // left: the same as what the rest of the frame sees, since nothing moves between the report and then.
    Physics2D::SetGravity({0, 0});
    GameObject& zone = MakeObject("Zone", {0, 0});
    auto& area = zone.AddComponent<CircleCollider2D>();
    area.SetRadius(1);
    area.SetIsTrigger(true);
    zone.AddComponent<RadialForceField2D>().drag = 2;  // each step inside: v / (1 + 0.02 × 2)
    MakeWall("Wall", {6, 0}, {1, 4});
    GameObject& ball = MakeBall("Ball", {-3, 0}, 0.3f);
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetVelocity({10, 0});
    // What a handler read at the moment of its call, kept for comparison with what the test reads
    // after the step.
    struct Seen {
        std::string kind;
        Vec2 position, velocity;
    };
    std::vector<Seen> seen;
    auto& log = ball.AddComponent<ContactLog>();
    // The hooks capture `seen` and `rb` by reference, so both must outlive the last step that can
    // call them.
    log.onTrigger = [&](ContactLog& self, Collider2D&) {
        seen.push_back({"trigger", self.transform().position().xy(), rb->velocity()});
    };
    log.onCollision = [&](ContactLog& self, const Collision2D&) {
        seen.push_back({"collision", self.transform().position().xy(), rb->velocity()});
    };

    Vec2 before = rb->velocity();
    // Ends after the two expected reports; the limit of 120 steps keeps a missing report from
    // looping forever, and the size check below then fails.
    for (int step = 0; step < 120 && seen.size() < 2; ++step) {
        const size_t reports = seen.size();
        // Taken again before each step, so that it holds the speed the ball had just before the
        // step that reports.
        before = rb->velocity();
        Steps(engine, 1);
        // Only a step that brought a report is compared.
        if (seen.size() == reports) continue;
        const Seen& s = seen.back();
        SCOPED_TRACE(s.kind);
        // Read after the whole step. The comparison with the handler's values is exact, so even a
        // tiny later correction of the position or velocity would show.
        const Vec2 position = ball.transform().position().xy(), velocity = rb->velocity();
        EXPECT_EQ(s.position.x, position.x) << "the position after the step";
        EXPECT_EQ(s.position.y, position.y);
        EXPECT_EQ(s.velocity.x, velocity.x) << "the velocity after the step and its fields";
        EXPECT_EQ(s.velocity.y, velocity.y);
        if (s.kind == "trigger") {
            // 10 / (1 + 0.02 × 2) is about 9.615: the drag works in the very step in which the
            // ball enters, and before the handler runs.
            EXPECT_FLOAT_EQ(s.velocity.x, before.x / 1.04f) << "the field's drag of this step already applied";
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, "trigger");
    EXPECT_EQ(seen[1].kind, "collision");
    EXPECT_LT(seen[1].velocity.x, 10) << "slowed by the field on its way";
    // The wall's near face is at 6 - 0.5 = 5.5, and the ball's radius of 0.3 puts its centre at
    // 5.2.
    EXPECT_NEAR(seen[1].position.x, 6 - 0.5f - 0.3f, 0.05f) << "touching the wall";
}

TEST_F(ContactTest, ACollidersOnAChildBelongToItsParentsBodyAndBothObjectsAreTold) {
    GameObject& floor = MakeWall("Floor", {0, 0}, {20, 1});
    floor.AddComponent<ContactLog>();
    GameObject& cart = MakeObject("Cart", {0, 4});
    // The cart has a body but no collider of its own; its only shape is the wheel's.
    cart.AddComponent<Rigidbody2D>();
    cart.AddComponent<ContactLog>();
    // The position is local to the cart, so the wheel starts at (1, 3) in the world and falls 2
    // units.
    GameObject& wheel = MakeObject("Wheel", {1, -1}, 0, &cart);
    wheel.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    wheel.AddComponent<ContactLog>();
    Steps(engine, 80);

    EXPECT_EQ(wheel.GetComponent<Collider2D>()->attachedRigidbody(), cart.GetComponent<Rigidbody2D>());
    // One landing gives three reports: the wheel and the cart each hear of the floor, and the
    // floor hears once, of the cart.
    EXPECT_EQ(Count("collision", "Wheel", "Floor"), 1);
    EXPECT_EQ(Count("collision", "Cart", "Floor"), 1) << "the body's object hears of its child's contacts";
    EXPECT_EQ(Count("collision", "Floor", "Cart"), 1) << "the other side is named by the body's object";
    EXPECT_NEAR(wheel.transform().position().y, 1, 0.05f) << "the child rests on the floor";
    EXPECT_NEAR(wheel.transform().position().x, 1, 1e-3f);
}

TEST_F(ContactTest, ATriggerReportsEachEntryOnceAndNeverAContact) {
    // A concave trigger cut into triangles, and two balls crossing it, the second twice.
    GameObject& zone = MakeObject("Zone", {0, 0});
    auto& area = zone.AddComponent<PolygonCollider2D>();
    area.SetPoints({{-3, -1}, {3, -1}, {3, 1}, {0, 0}, {-3, 1}});
    area.SetIsTrigger(true);
    zone.AddComponent<ContactLog>();
    // Overlaps the first zone from the start to the end of the test, so a report between two
    // triggers would have every chance to appear.
    GameObject& other = MakeObject("OtherZone", {0, 0});
    other.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    other.AddComponent<ContactLog>();
    Physics2D::SetGravity({0, 0});
    GameObject& a = MakeBall("A", {-6, 0}, 0.3f);
    a.AddComponent<ContactLog>();
    a.GetComponent<Rigidbody2D>()->SetVelocity({20, 0});
    // 60 steps × 0.02 s × 20 = 24 units, from -6 to 18: far enough to leave both zones again.
    Steps(engine, 60);  // straight across, in and out of both triangles and the box
    EXPECT_EQ(Count("trigger", "Zone", "A"), 1);
    EXPECT_EQ(Count("trigger", "A", "Zone"), 1) << "the entering side is told too";
    EXPECT_EQ(Count("trigger", "OtherZone", "A"), 1);
    EXPECT_EQ(Count("trigger", "Zone", "OtherZone"), 0) << "two triggers ignore each other";
    EXPECT_EQ(Count("collision", "A"), 0);
    EXPECT_EQ(Count("collision", "Zone"), 0);
    EXPECT_NEAR(a.transform().position().x, 18, 1e-3f) << "a trigger does not slow what crosses it";

    // The ball is outside at 18 and is put down outside on the other side, so the second crossing
    // is a true new entry.
    a.transform().SetPosition({-6, 0, 0});
    a.GetComponent<Rigidbody2D>()->SetVelocity({20, 0});
    Steps(engine, 60);
    EXPECT_EQ(Count("trigger", "Zone", "A"), 2) << "a new entry after leaving";

    // It rests inside the right half of the zone, with no gravity to carry it out, so any further
    // report would come from the changes below.
    GameObject& sitter = MakeBall("Sitter", {2, 0}, 0.3f);
    Steps(engine, 2);
    EXPECT_EQ(Count("trigger", "Zone", "Sitter"), 1) << "something made inside enters once";
    // The overlap has to count as the same one through both changes of type and the growth from
    // 0.3 to 0.4.
    sitter.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Kinematic);
    sitter.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Dynamic);
    sitter.GetComponent<CircleCollider2D>()->SetRadius(0.4f);
    Steps(engine, 5);
    EXPECT_EQ(Count("trigger", "Zone", "Sitter"), 1) << "changing its type or size is not a new entry";
    // No step runs between the two calls, so the simulation is only to see the final value, which
    // is the old one.
    area.SetIsTrigger(false);
    area.SetIsTrigger(true);
    Steps(engine, 2);
    EXPECT_EQ(Count("trigger", "Zone", "Sitter"), 1) << "a flag set back before the step changes nothing";
}

TEST_F(ContactTest, ADisabledColliderReportsNothing) {
    GameObject& floor = MakeWall("Floor", {0, 0}, {20, 1});
    floor.AddComponent<ContactLog>();
    // Only the collider is switched off; the floor's ContactLog stays on and could still be told.
    floor.GetComponent<Collider2D>()->SetEnabled(false);
    GameObject& zone = MakeObject("Zone", {0, 5});
    auto& area = zone.AddComponent<BoxCollider2D>();
    area.SetSize({4, 2});
    area.SetIsTrigger(true);
    zone.AddComponent<ContactLog>();
    // The inactive zone lies in the ball's path between its start at 8 and the floor at 0, so the
    // ball passes both places.
    zone.SetActive(false);
    GameObject& ball = MakeBall("Ball", {0, 8});
    ball.AddComponent<ContactLog>();
    // 60 steps of free fall are 0.01 × 60 × 61 = 36.6 units, from 8 to about -28.6.
    Steps(engine, 60);
    EXPECT_TRUE(journal().empty()) << "a disabled collider and one on an inactive object are not there";
    EXPECT_LT(ball.transform().position().y, -5) << "it fell through";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

    // Switched off by a handler: the report of the same step for the other side is dropped.
    ContactLog::Journal().clear();
    floor.GetComponent<Collider2D>()->SetEnabled(true);
    ball.transform().SetPosition({0, 3, 0});
    // Without this the ball would keep the speed of its long fall and arrive before the second
    // one.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({});
    // The same height and no speed make both balls land in the same step, so four reports are
    // waiting: two landings with two sides each.
    GameObject& ball2 = MakeBall("Ball2", {5, 3});
    // All three objects get the same handler, so the result does not depend on which of them is
    // told first.
    auto cutFloor = [&](ContactLog&, const Collision2D&) { floor.GetComponent<Collider2D>()->SetEnabled(false); };
    ball.GetComponent<ContactLog>()->onCollision = cutFloor;
    ball2.AddComponent<ContactLog>().onCollision = cutFloor;
    floor.GetComponent<ContactLog>()->onCollision = cutFloor;
    Steps(engine, 60);
    EXPECT_EQ(journal().size(), 1u) << "the first report switches the floor off; every later one is dropped";
}

TEST_F(ContactTest, DestroyingObjectsInsideAHandlerIsSafe) {
    // Three balls land on one floor in the same step; the first report destroys the floor and every ball.
    GameObject& floor = MakeWall("Floor", {0, 0}, {20, 1});
    floor.AddComponent<ContactLog>();
    // A Ref does not keep its object alive and tests false once that is freed, which is how the
    // end of the test sees the deletion.
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 3; ++i) {
        GameObject& b = MakeBall("Ball" + std::to_string(i), {-4.f + 4.f * static_cast<float>(i), 2});
        b.AddComponent<ContactLog>();
        balls.emplace_back(b);
    }
    int handled = 0;
    // Runs six times and destroys the same objects each time, so a repeated Destroy within the
    // frame must do no harm.
    auto destroyAll = [&](ContactLog&, const Collision2D& c) {
        ++handled;
        GameObject::Destroy(c.gameObject);
        GameObject::Destroy(floor);
        for (auto& b : balls) GameObject::Destroy(b.Get());
        Physics2D::SetGravity({0, 50});
        // The floor has no body, so the pointer is null in the reports the balls receive. In the
        // floor's reports it is the body of a ball already marked for destruction, which must
        // still take the change of type.
        if (c.rigidbody) c.rigidbody->SetBodyType(BodyType2D::Static);
    };
    floor.GetComponent<ContactLog>()->onCollision = destroyAll;
    for (auto& b : balls) b->GetComponent<ContactLog>()->onCollision = destroyAll;
    Steps(engine, 30);
    // 3 landings × 2 sides = 6 reports.
    EXPECT_EQ(handled, 6) << "destroyed objects hear the rest of their step; they go at the end of the frame";
    for (auto& b : balls) EXPECT_FALSE(b) << "freed";
    EXPECT_EQ(Physics2D::Of(engine).bodyCount(), 0);
    // With the objects gone, further steps would show anything in the simulation that still refers
    // to them.
    Steps(engine, 5);
}

TEST_F(ContactTest, ASceneLoadInsideAHandlerDropsTheRestOfTheStep) {
    // A load frees every object at once: later reports of the step must find nothing to call.
    engine.content().AddScene("Empty", LUMEKO_TEST_DIR "/platform/physics/fixtures/Empty.json");
    MakeWall("Floor", {0, 0}, {20, 1}).AddComponent<ContactLog>();
    int handled = 0;
    // Equal heights make the three balls land in one step, so other reports are waiting when the
    // first handler loads the scene.
    for (int i = 0; i < 3; ++i) {
        GameObject& b = MakeBall("Ball" + std::to_string(i), {-4.f + 4.f * static_cast<float>(i), 2});
        b.AddComponent<ContactLog>().onCollision = [&](ContactLog&, const Collision2D&) {
            // Counted before the load, which frees the object that holds this lambda; nothing
            // captured should be used after that call.
            ++handled;
            // A successful load gives a result that tests false. ASSERT leaves only the lambda on
            // failure, not the test.
            ASSERT_FALSE(Engine::Current().LoadSceneNow("Empty"));
        };
    }
    Steps(engine, 30);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Physics2D::Of(engine).bodyCount(), 0);
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(ContactTest, ABodyStuckInAHandlerStaysAndIsNotReportedAgain) {
    GameObject& border = MakeWall("Border", {0, 0}, {20, 1});
    border.AddComponent<ContactLog>().onCollision = [](ContactLog&, const Collision2D& c) {
        // There is no null check because what falls on the border has a body; a collider without
        // one would give a null pointer here.
        c.rigidbody->SetVelocity({});
        c.rigidbody->SetFreezeRotation(true);
        c.rigidbody->SetBodyType(BodyType2D::Static);
    };
    GameObject& ball = MakeBall("Ball", {0, 3});
    // It starts straight above the ball, so it lands on the ball after that has become static.
    GameObject& rider = MakeBall("Rider", {0, 6});
    rider.AddComponent<ContactLog>();
    Steps(engine, 40);
    Vec3 at = ball.transform().position();
    EXPECT_EQ(ball.GetComponent<Rigidbody2D>()->bodyType(), BodyType2D::Static);
    // Gravity now pulls upward and an impulse is added: the rider may leave, but the stuck ball
    // must not move at all.
    Physics2D::SetGravity({0, 50});
    ball.GetComponent<Rigidbody2D>()->AddForce({0, 1000}, ForceMode2D::Impulse);
    Steps(engine, 20);
    EXPECT_EQ(ball.transform().position(), at);
    EXPECT_EQ(Count("collision", "Border"), 1);
    EXPECT_EQ(Count("collision", "Rider", "Ball"), 1) << "one landing on the stuck ball";
}

}  // namespace
}  // namespace lumeko::test
