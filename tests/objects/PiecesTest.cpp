// The fixed pieces that move bodies without a contact rule of their own: the conveyor's running surface
// and the portals' way through, in small scenes with the physics stepping for real.
#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/Conveyor.h"
#include "objects/Portal.h"
#include "platform/physics/Physics2D.h"
#include "tests/objects/ObjectsFixture.h"

namespace lumeko::test {
namespace {

class PiecesTest : public ObjectsTest {
protected:
    void FreshWorld(Vec2 gravity) {
        engine.reset();
        engine = std::make_unique<Engine>();
        Physics2D::SetGravity(gravity);
    }
    static GameObject& Crate(const std::string& name, Vec2 at) {
        GameObject& g = MakeObject(name, at);
        g.AddComponent<Rigidbody2D>();
        g.AddComponent<BoxCollider2D>().SetSize({1, 1});
        return g;
    }
    static Vec2 Velocity(GameObject& g) { return g.GetComponent<Rigidbody2D>()->velocity(); }
};

TEST_F(PiecesTest, AConveyorCarriesWhatTouchesItTheWayItsTopRuns) {
    const struct {
        const char* what;
        float beltDegrees, speed;
        bool under, ball;
        float vx0, vxMin, vxMax;
    } rows[] = {
        {"a crate on a belt running right rides at the belt's speed", 0, 8, false, false, 0, 7.5f, 8.5f},
        {"a crate on a belt running left", 0, -8, false, false, 0, -8.5f, -7.5f},
        {"a belt turned round still runs its top the same way", 180, 8, false, false, 0, 7.5f, 8.5f},
        {"what presses the underside goes the other way, as on a belt", 0, 8, true, false, 0, -8.5f, -7.5f},
        {"a ball rides as a crate does, it does not spin on the spot", 0, 8, false, true, 0, 7.5f, 8.5f},
        {"a ball rolling against the belt is turned round and carried", 0, -8, false, true, 6, -8.5f, -7.5f},
        {"a still belt is a plain floor", 0, 0, false, false, 0, -0.01f, 0.01f},
    };
    for (const auto& row : rows) {
        FreshWorld({0, row.under ? 50.f : -50.f});
        GameObject& belt = MakeWall("Belt", {0, 0}, {30, 0.5f});
        belt.GetComponent<BoxCollider2D>()->SetFriction(1);
        belt.transform().SetLocalEulerAngles({0, 0, row.beltDegrees});
        auto& conveyor = belt.AddComponent<Conveyor>();
        conveyor.speed = row.speed;
        conveyor.Apply();
        const float y = row.under ? -0.76f : 0.76f;
        GameObject& body = row.ball ? Body("Ball", "movable", {0, y}, 0.5f) : Crate("Crate", {0, y});
        body.GetComponent<Rigidbody2D>()->SetVelocity({row.vx0, 0});
        Run(1);
        const Vec2 v = Velocity(body);
        EXPECT_GE(v.x, row.vxMin) << row.what;
        EXPECT_LE(v.x, row.vxMax) << row.what;
        EXPECT_NEAR(body.transform().position().y, y, 0.1f) << row.what << ": it stays on the belt";
    }
}

TEST_F(PiecesTest, ABodyLeavesThroughTheOtherMouthAtItsSpeedTurnedToThatMouth) {
    // Mouths at A (0, 0) and B (10, 5), turned as given; the ball comes at A 3 units out along its up.
    const struct {
        const char* what;
        float degreesA, degreesB;
        Vec2 in, out;
    } rows[] = {
        {"floor to floor: falls in, rises out", 0, 0, {0, -10}, {0, 10}},
        {"floor to floor keeps a sideways drift", 0, 0, {3, -10}, {3, 10}},
        {"floor to a wall mouth facing right: flies out straight", 0, -90, {0, -10}, {10, 0}},
        {"a wall mouth facing left to a ceiling mouth facing down", 90, 180, {10, 0}, {0, -10}},
    };
    for (const auto& row : rows) {
        FreshWorld({0, 0});
        auto mouth = [](const char* name, Vec2 at, float degrees) -> Portal& {
            GameObject& g = MakeObject(name, at, degrees);
            auto& trigger = g.AddComponent<BoxCollider2D>();
            trigger.SetSize({2, 1});
            trigger.SetIsTrigger(true);
            return g.AddComponent<Portal>();
        };
        Portal& a = mouth("A", {0, 0}, row.degreesA);
        Portal& b = mouth("B", {10, 5}, row.degreesB);
        a.exit = &b;
        b.exit = &a;
        GameObject& ball = Body("Ball", "movable", a.transform().up().xy() * 3, 0.4f);
        ball.GetComponent<Rigidbody2D>()->SetVelocity(row.in);
        Run(0.4f);  // 0.31 s to the mouth, then out the other for the rest
        const Vec2 v = Velocity(ball);
        EXPECT_NEAR(v.x, row.out.x, 1e-3f) << row.what;
        EXPECT_NEAR(v.y, row.out.y, 1e-3f) << row.what;
        const Vec2 fromB = ball.transform().position().xy() - Vec2{10, 5};
        EXPECT_GT(Vec2::Dot(fromB, b.transform().up().xy()), 0.3f) << row.what << ": out of B's open side";
        EXPECT_LT(fromB.Magnitude(), 3.f) << row.what;
    }
}

TEST_F(PiecesTest, TwoFloorMouthsPassABallBackAndForthAndNeverStraightBack) {
    FreshWorld({0, -50});
    auto mouth = [](const char* name, Vec2 at) -> Portal& {
        GameObject& g = MakeObject(name, at);
        auto& trigger = g.AddComponent<BoxCollider2D>();
        trigger.SetSize({2, 0.6f});
        trigger.SetIsTrigger(true);
        return g.AddComponent<Portal>();
    };
    Portal& a = mouth("A", {-5, 0});
    Portal& b = mouth("B", {5, 0});
    a.exit = &b;
    b.exit = &a;
    GameObject& ball = Body("Ball", "movable", {-5, 4}, 0.4f);
    // Dropped 4 units it goes in at 20 units/s, and each way out throws it back up as fast: it must arrive
    // at the other side every time, never bounce straight back through the mouth it came out of.
    std::vector<int> sides;
    std::vector<float> peaks;
    for (int step = 0; step < 150; ++step) {
        Run(0.02f);
        const int side = ball.transform().position().x < 0 ? -1 : 1;
        if (sides.empty() || sides.back() != side) {
            sides.push_back(side);
            peaks.push_back(-100);
        }
        peaks.back() = std::max(peaks.back(), ball.transform().position().y);
    }
    ASSERT_GE(sides.size(), 4u) << "three trips at least in 3 s";
    for (size_t i = 1; i < sides.size(); ++i) EXPECT_NE(sides[i], sides[i - 1]);
    // It comes out as fast as it went in, so it rises about as high as it fell: short only by the one step
    // of travel (about 0.36 units at 18 units/s) that a fixed-step fall loses when it is turned round.
    EXPECT_GT(peaks[1], 3.5f);
    for (size_t i = 2; i + 1 < peaks.size(); ++i) EXPECT_LT(peaks[i - 1] - peaks[i], 0.45f) << "trip " << i;
}

}  // namespace
}  // namespace lumeko::test
