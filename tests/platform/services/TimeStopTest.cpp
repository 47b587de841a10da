// While the ad network's full-screen video plays, the game's time stands still, as a phone pauses a game
// under a full-screen ad; the video and the services' callbacks run on. A level-like fixture: a body
// falling under gravity, a level timer counting frame time, a delayed call, an animation-step clock.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/ServiceOverlays.h"

namespace lumeko::test {
namespace {

/// What a level's timer does: counts the frame time it is given, and goes off once after a delay.
class LevelTimer : public Component {
public:
    double elapsed = 0;
    int rings = 0;
    void Ring() { ++rings; }

protected:
    void Start() override { Invoke(&LevelTimer::Ring, 1.0f); }
    void Update() override { elapsed += Time::deltaTime(); }
};

/// Records the frame time the animation step is given.
struct AnimationClock final : Subsystem {
    double animated = 0;
    void Animate(float dt) override { animated += dt; }
};

class TimeStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        overlays = ServiceOverlays::Create(engine);
        clock = &engine.AddSubsystem(std::make_unique<AnimationClock>());
        Physics2D::SetGravity({0, -10});
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition({0, 100, 0});
        ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>();
        body = &ball;
        timer = &GameObject::Create("Timer").AddComponent<LevelTimer>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 50);  // one fixed step a frame
    }
    struct Snapshot {
        float height;
        double elapsed, time, animated;
        int rings;
    };
    Snapshot Now() const {
        return {body->transform().position().y, timer->elapsed, engine.time(), clock->animated, timer->rings};
    }

    Engine engine;
    std::shared_ptr<ServiceOverlays> overlays;
    AnimationClock* clock = nullptr;
    GameObject* body = nullptr;
    LevelTimer* timer = nullptr;
};

TEST_F(TimeStopTest, NothingOfTheGameAdvancesWhileAVideoPlaysAndAllResumesAfter) {
    Frames(10);
    Snapshot before = Now();
    ASSERT_LT(before.height, 100.f) << "the fixture falls";
    ASSERT_GT(before.elapsed, 0.0);

    int closes = 0;
    bool rewarded = false;
    overlays->PlayVideo(1.0, {[&] { rewarded = true; }, [&](bool) { ++closes; }, nullptr});
    // A service's callback posted during the video still reaches the game.
    bool posted = false;
    engine.Post([&] { posted = true; });
    Frames(1);  // the frame the video appears in still had its time
    Snapshot stopped = Now();
    EXPECT_TRUE(engine.timeStopped());
    Frames(40);  // 0.8 s of video: past the timer's 1 s delayed call, were time running
    Snapshot after = Now();
    EXPECT_EQ(after.height, stopped.height) << "no physics step";
    EXPECT_EQ(after.elapsed, stopped.elapsed) << "Update gets no frame time";
    EXPECT_EQ(after.time, stopped.time) << "game time stands still";
    EXPECT_EQ(after.animated, stopped.animated) << "animation gets no frame time";
    EXPECT_EQ(after.rings, 0) << "no delayed call falls due";
    EXPECT_TRUE(posted) << "the main-thread queue runs";
    ASSERT_TRUE(overlays->video()) << "the video plays on";
    EXPECT_EQ(overlays->video()->countdown(), 1);
    EXPECT_EQ(closes, 0);

    Frames(15);  // the video ends by itself at 1 s of its own clock
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(overlays->video());
    EXPECT_FALSE(engine.timeStopped());
    Snapshot resumed = Now();
    EXPECT_LT(resumed.height, after.height) << "the body falls again";
    EXPECT_GT(resumed.elapsed, after.elapsed);
    EXPECT_GT(resumed.time, after.time);
    Frames(50);
    EXPECT_EQ(timer->rings, 1) << "the delayed call rings once, after its game second";
    EXPECT_GT(engine.unscaledTime() - engine.time(), 0.99) << "the video's second is missing from game time";
}

TEST_F(TimeStopTest, AVideoClosedEarlyRestartsTimeTheNextFrame) {
    overlays->PlayVideo(5.0, {});
    Frames(3);
    double t = engine.time();
    EXPECT_TRUE(overlays->CloseVideo());
    Frames(1);
    EXPECT_GT(engine.time(), t);
    EXPECT_FALSE(engine.timeStopped());
}

}  // namespace
}  // namespace lumeko::test
