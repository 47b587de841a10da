/*
 * Covers two ways of pointing at a component over time: a Ref, which reads as unset once its
 * target is freed, and a delayed call, which must not outlive its component. Tests schedule calls,
 * advance the clock in fixed frames and compare the shared journal. Hooks(false) leaves out Start
 * and Update lines, so the calls and the destruction hooks stand alone.
 */
#include <gtest/gtest.h>

#include "tests/platform/engine/TestComponents.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

class RefAndCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Journal().clear();
    }
    // Each frame is 1/60 second, so n frames advance the clock by n/60.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    Engine engine;
};

TEST_F(RefAndCallTest, RefsReadUnsetOnceTheTargetIsFreed) {
    GameObject& g = GameObject::Create("G");
    Recorder& r = g.AddComponent<Recorder>();
    Ref<GameObject> go(g);
    Ref<Recorder> comp(r);
    // A Ref to a derived type converts to one of its base, and both follow the same target.
    Ref<Component> base = comp;
    Ref<Recorder> fromObject = Ref<Recorder>::From(&r);
    GameObject::Destroy(g);
    EXPECT_TRUE(go) << "still there until the end of the frame";
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(go);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
    EXPECT_FALSE(fromObject);
    EXPECT_EQ(comp.Get(), nullptr);
}

TEST_F(RefAndCallTest, DelayedCallsRunInDueOrderAndSeveralMayBePending) {
    Recorder& r = GameObject::Create("G").AddComponent<Recorder>();
    r.label = "g";
    r.Invoke(&Recorder::Ping, 0.5f);
    r.Invoke("Ping", 0.25f);
    r.Invoke(&Recorder::Ping, 0.5f);
    EXPECT_TRUE(r.IsInvoking());
    EXPECT_TRUE(r.IsInvoking("Ping"));
    Journal().clear();
    // 14 frames reach about 0.233 seconds, just short of the first call.
    Frames(14);
    EXPECT_TRUE(Hooks(false).empty());
    Frames(1);  // t = 0.25
    EXPECT_EQ(Hooks(false), (Lines{"g.Ping"}));
    Frames(15);  // t = 0.5
    // The journal was not cleared, so the first ping is still listed ahead of the two due now.
    EXPECT_EQ(Hooks(false), (Lines{"g.Ping", "g.Ping", "g.Ping"}));
    EXPECT_FALSE(r.IsInvoking());
}

TEST_F(RefAndCallTest, CancelByNameOrAll) {
    Recorder& r = GameObject::Create("G").AddComponent<Recorder>();
    r.label = "g";
    r.Invoke("Ping", 0.1f);
    r.Invoke(&Recorder::Ping, 0.1f);
    // Cancelling by name leaves the call that was made through the method pointer; the form
    // without a name removes that too.
    r.CancelInvoke("Ping");
    EXPECT_TRUE(r.IsInvoking());
    r.CancelInvoke();
    EXPECT_FALSE(r.IsInvoking());
    Journal().clear();
    Frames(10);
    EXPECT_TRUE(Hooks(false).empty());
}

TEST_F(RefAndCallTest, PendingCallsDieWithTheirComponent) {
    Recorder& r = GameObject::Create("G").AddComponent<Recorder>();
    r.label = "g";
    r.Invoke(&Recorder::Ping, 0.1f);
    // The object goes at the end of the first frame, long before the call is due at 0.1 seconds.
    GameObject::Destroy(r.gameObject());
    Journal().clear();
    Frames(20);
    EXPECT_EQ(Hooks(false), (Lines{"g.OnDisable", "g.OnDestroy"}));
}

TEST_F(RefAndCallTest, PendingCallsDieWithADestroyedComponentWhoseObjectLivesOn) {
    GameObject& g = GameObject::Create("G");
    Recorder& r = g.AddComponent<Recorder>();
    r.label = "g";
    Recorder& stays = g.AddComponent<Recorder>();
    stays.label = "stays";
    r.Invoke(&Recorder::Ping, 0.1f);
    r.Invoke("Ping", 0.1f);
    stays.Invoke(&Recorder::Ping, 0.1f);
    // Someone still refers to the component, as a peer's field would: its life token outlives it.
    Ref<Recorder> watcher(r);
    GameObject::Destroy(r);
    Journal().clear();
    // 20 frames last about 0.33 seconds, well past the due time, so a call left behind would show
    // up as "g.Ping".
    Frames(20);
    EXPECT_FALSE(watcher);
    EXPECT_EQ(Hooks(false), (Lines{"g.OnDisable", "g.OnDestroy", "stays.Ping"}));
    EXPECT_EQ(g.components().size(), 1u) << "the object and its other component live on";
}

TEST_F(RefAndCallTest, ACallThatDestroysItsOwnerAndSchedulesAnotherIsSafe) {
    Recorder& r = GameObject::Create("G").AddComponent<Recorder>();
    r.label = "g";
    Recorder& other = GameObject::Create("H").AddComponent<Recorder>();
    other.label = "h";
    r.onDestroy = [](Recorder&) { Journal().push_back("destroyed"); };
    struct Boom : Component {
        void Go() {
            // Takes effect at the end of the frame, so the method can finish and h's call, due at
            // the same time, still runs.
            GameObject::Destroy(gameObject());
            Invoke(&Boom::Go, 0);  // dies with the component
        }
    };
    Boom& boom = r.gameObject().AddComponent<Boom>();
    boom.Invoke(&Boom::Go, 0.05f);
    other.Invoke(&Recorder::Ping, 0.05f);
    Journal().clear();
    Frames(10);
    // There is one round of destruction hooks, and the call scheduled from inside Go did not bring
    // the object back into play.
    EXPECT_EQ(Hooks(false), (Lines{"h.Ping", "g.OnDisable", "g.OnDestroy", "destroyed"}));
}

TEST_F(RefAndCallTest, InvokeByUnknownNameIsRefusedWithALogLine) {
    Recorder& r = GameObject::Create("G").AddComponent<Recorder>();
    Log::StartCapture();
    EXPECT_FALSE(r.Invoke("NoSuchMethod", 1));
    // "Add" exists, but a call by name has no argument to hand over, so it is refused like an
    // unknown name.
    EXPECT_FALSE(r.Invoke("Add", 1)) << "a method that needs an argument cannot be called later by name";
    auto lines = Log::Captured();
    Log::StopCapture();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("NoSuchMethod"), std::string::npos);
}

}  // namespace
}  // namespace lumeko::test
