// How long a program with a real clock may wait between frames, and what the wait does to the clocks.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/engine/Time.h"

#include "tests/platform/engine/TestComponents.h"

namespace lumeko::test {
namespace {

// Its Update counts only while `counting` is set: at rest otherwise.
class Counter : public Component {
public:
    bool counting = false;
    float counted = 0;
    int rings = 0;
    void Ring() { ++rings; }

protected:
    void Update() override { counted += counting ? Time::deltaTime() : 0; }
    // IdleSeconds goes by this answer: true lets the program wait although an Update hook exists,
    // false makes the next frame due at once.
    bool Resting() const override { return !counting; }
};

class IdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        TypeRegistry::Global().Add<Counter>("IdleTestCounter");
        Journal().clear();
    }
    // One step is 1/60 s of real time. The waits below are computed from this length, so changing
    // it here means changing them too.
    void Frame() { engine.Frame(1.0 / 60); }
    Engine engine;
};

TEST_F(IdleTest, WhatKeepsTheNextFrameDue) {
    Frame();
    EXPECT_EQ(engine.IdleSeconds(), Subsystem::kIdleForever) << "an empty world waits for input";

    Counter& counter = GameObject::Create("C").AddComponent<Counter>();
    // AddComponent leaves Start for the next frame, so the wait is 0 even though the counter is at
    // rest. The Frame that follows uses that Start up.
    EXPECT_EQ(engine.IdleSeconds(), 0) << "a Start is due";
    Frame();
    EXPECT_EQ(engine.IdleSeconds(), Subsystem::kIdleForever) << "a per-frame hook at rest";
    counter.counting = true;
    EXPECT_EQ(engine.IdleSeconds(), 0) << "a per-frame hook that counts time";
    counter.counting = false;

    Recorder& recorder = GameObject::Create("R").AddComponent<Recorder>();
    Frame();
    // Recorder has an Update and no Resting override, so its mere presence keeps frames coming
    // until it is destroyed and a frame has passed.
    EXPECT_EQ(engine.IdleSeconds(), 0) << "a hook that does not say it rests";
    GameObject::Destroy(recorder.gameObject());
    Frame();
    EXPECT_EQ(engine.IdleSeconds(), Subsystem::kIdleForever);

    std::atomic<int> wakes = 0;
    engine.SetWakeHook([&] { ++wakes; });
    engine.Post([] {});
    // The hook runs once, during Post itself, before any frame has picked up the work.
    EXPECT_EQ(wakes, 1) << "posting wakes a waiting program";
    EXPECT_EQ(engine.IdleSeconds(), 0) << "posted work waits for the next frame";
    Frame();
    EXPECT_EQ(engine.IdleSeconds(), Subsystem::kIdleForever);

    // If this call outlived its object, the last check would see a wait of about 1.5 s instead of
    // forever.
    GameObject::Create("D").AddComponent<Recorder>().Invoke(&Recorder::Ping, 1.5f);
    GameObject::Destroy(*GameObject::Find("D"));  // its call dies with it
    Frame();
    EXPECT_EQ(engine.IdleSeconds(), Subsystem::kIdleForever);
}

TEST_F(IdleTest, AWaitUntilTheDueTimeLetsTheNextFrameRunTheCall) {
    Counter& c = GameObject::Create("C").AddComponent<Counter>();
    Frame();
    c.Invoke(&Counter::Ring, 2.0f);
    // Due at 3 s, a second after the call above, so it stays pending when the call has run.
    GameObject::Destroy(GameObject::Create("Later"), 3.0f);
    EXPECT_NEAR(engine.IdleSeconds(), 2.0, 1e-9) << "the earliest of a call and a destruction";
    const double time = engine.time(), unscaled = engine.unscaledTime();
    const std::int64_t frames = engine.frameCount();

    // Stops one frame short of the due time: 2 - 1/60 leaves 1/60 s, which the next Frame adds to
    // reach 2.0 and run Ring. Skipping must move both clocks without counting a frame or running
    // the call itself.
    engine.SkipIdleTime(2.0 - 1.0 / 60);
    EXPECT_NEAR(engine.time() - time, 2.0 - 1.0 / 60, 1e-9);
    EXPECT_NEAR(engine.unscaledTime() - unscaled, 2.0 - 1.0 / 60, 1e-9);
    EXPECT_EQ(engine.frameCount(), frames) << "no frame ran";
    EXPECT_EQ(c.rings, 0);
    Frame();
    EXPECT_EQ(c.rings, 1) << "the frame after the wait reaches the due time";
    // Game time is now 2 s past the start, and the destruction is due at 3 s, hence 1 s of
    // waiting.
    EXPECT_NEAR(engine.IdleSeconds(), 1.0, 1e-6);

    engine.SetTimeStopped("video", true);
    Frame();
    EXPECT_EQ(engine.IdleSeconds(), Subsystem::kIdleForever) << "nothing falls due while game time stands still";
    // Five seconds would carry game time past the 3 s mark and destroy "Later". It stays at 2.0,
    // so the object is still found below.
    engine.SkipIdleTime(5);
    EXPECT_NEAR(engine.time() - time, 2.0, 1e-6) << "a wait under a video moves only the unscaled clock";
    EXPECT_TRUE(GameObject::Find("Later"));
}

}  // namespace
}  // namespace lumeko::test
