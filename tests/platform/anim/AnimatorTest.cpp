/*
 * Checks how an Animator walks a state machine built from JSON: which transition is taken for
 * which parameters, when it may rest, and what disabling or a direct Play does to it. A test sets
 * parameters, steps the engine in frames of 1/60 s, then reads the current state and the object's
 * local position, which the running clip writes. Parameters act only when a frame is stepped, so a
 * test that sets one and checks the state must call Frames in between. The tests share one machine
 * text, and a changed key value, clip length or transition order there shifts the numbers expected
 * below.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Log.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace lumeko::test {
namespace {

// Each state keys position.x to a value of its own, so the pose shows which state ran.
const char* kMachine = R"({
  "parameters": {"open": "bool", "level": {"type": "int", "default": 0}, "close": "trigger", "poke": "trigger"},
  "entry": "Idle",
  "states": [
    {"name": "Idle",    "clip": {"curves": [{"property": "position.x", "keys": [[0, 0]]}]}},
    {"name": "Open",    "clip": {"curves": [{"property": "position.x", "keys": [[0, 1]]}]}},
    {"name": "High",    "clip": {"curves": [{"property": "position.x", "keys": [[0, 2]]}]}},
    {"name": "Low",     "clip": {"curves": [{"property": "position.x", "keys": [[0, 3]]}]}},
    {"name": "Closing", "clip": {"length": 0.5, "curves": [{"property": "position.x", "keys": [[0, 4], [0.5, 5]]}]}},
    {"name": "Poked"},
    {"name": "Slide",   "clip": {"loop": true, "length": 1, "curves": [{"property": "position.y", "keys": [[0, 0], [1, 60]]}]}}
  ],
  "transitions": [
    {"from": "any", "to": "Closing", "conditions": [{"param": "close"}]},
    {"from": "Idle", "to": "Open", "conditions": [{"param": "open"}]},
    {"from": "Open", "to": "Idle", "conditions": [{"param": "open", "is": false}]},
    {"from": "Open", "to": "Poked", "conditions": [{"param": "poke"}]},
    {"from": "Idle", "to": "Slide", "conditions": [{"param": "level", "op": "==", "value": 42}]},
    {"from": "Idle", "to": "High", "conditions": [{"param": "level", "op": ">", "value": 5}]},
    {"from": "Idle", "to": "Low", "conditions": [{"param": "level", "op": "<", "value": 0}]},
    {"from": "High", "to": "Idle", "conditions": [{"param": "level", "op": "==", "value": 0}]},
    {"from": "Closing", "to": "Idle", "exitTime": 1}
  ]
})";

class AnimatorTest : public AnimFixture {
protected:
    // The animator comes back before its first step, so the entry state has not started yet. A
    // caller may set parameters now, and that first step already acts on them.
    Animator& Make() {
        GameObject& g = GameObject::Create("Machine");
        Animator& a = g.AddComponent<Animator>();
        a.SetController(Controller(kMachine));
        return a;
    }
    // Reads the pose, not the state name, so a check on it proves that the state's clip was
    // applied as well.
    float X(Animator& a) { return a.transform().localPosition().x; }
};

// Every row gets a fresh animator and exactly one step after its parameters are set, so the
// expected state is at most one transition away from Idle.
TEST_F(AnimatorTest, EachParameterKindDrivesItsTransitions) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state;
        float x;
    };
    // With level at 42 both the Slide test (== 42) and the High test (> 5) hold, and Slide wins
    // because it stands earlier in the transition list. Its x is 0 because its clip keys only
    // position.y. In the wrong-kind row a 1 written to the bool must not turn it true, or the
    // state would be Open.
    const Case cases[] = {
        {"nothing set stays in the entry state", [](Animator&) {}, "Idle", 0},
        {"bool true", [](Animator& a) { a.SetBool("open", true); }, "Open", 1},
        {"bool set and cleared before the step", [](Animator& a) { a.SetBool("open", true), a.SetBool("open", false); },
         "Idle", 0},
        {"int above the bound", [](Animator& a) { a.SetInteger("level", 6); }, "High", 2},
        {"int at the bound is not above it", [](Animator& a) { a.SetInteger("level", 5); }, "Idle", 0},
        {"int below", [](Animator& a) { a.SetInteger("level", -1); }, "Low", 3},
        {"the first transition that holds wins", [](Animator& a) { a.SetInteger("level", 42); }, "Slide", 0},
        {"trigger from any state", [](Animator& a) { a.SetTrigger("close"); }, "Closing", 4},
        {"trigger reset before the step", [](Animator& a) { a.SetTrigger("close"), a.ResetTrigger("close"); }, "Idle",
         0},
        {"any-state transitions win over the state's own",
         [](Animator& a) { a.SetBool("open", true), a.SetTrigger("close"); }, "Closing", 4},
        {"unknown parameter is ignored", [](Animator& a) { a.SetBool("nope", true); }, "Idle", 0},
        {"wrong kind is ignored", [](Animator& a) { a.SetInteger("open", 1); }, "Idle", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator& a = Make();
        Frames(1);  // the entry state starts
        c.set(a);
        Frames(1);
        EXPECT_EQ(a.currentState(), c.state);
        // The tolerance leaves room for the step that enters a state to move its clip as well:
        // Closing goes from 4 to 5 in 0.5 s, so one frame brings x to about 4.033.
        EXPECT_NEAR(X(a), c.x, 0.05f);
        // The extra frame lets the destruction take effect, so that the next row's machine runs
        // alone.
        GameObject::Destroy(a.gameObject());
        Frames(1);
    }
}

// At rest is what lets an idle window skip frames: only when more steps could change nothing.
TEST_F(AnimatorTest, ItRestsOnlyWhenMoreStepsCouldChangeNothing) {
    // The rest state is followed through one life of the machine: not started, ended clip, pending
    // transition, playing clip, ended again, looping.
    Animator& a = Make();
    EXPECT_FALSE(a.Resting()) << "the entry state starts on the first step";
    Frames(1);
    EXPECT_TRUE(a.Resting()) << "a state whose clip has ended";
    a.SetBool("open", true);
    EXPECT_FALSE(a.Resting()) << "a transition holds";
    // Clearing the bool before any step takes back the pending transition, so the machine is still
    // in Idle when the trigger sends it to Closing.
    a.SetBool("open", false);
    a.SetTrigger("close");
    // Ten frames are about 0.17 s of the 0.5 s closing clip, so it is still playing. The 25 that
    // follow make 35, past the 30 it needs to reach its exit time.
    Frames(10);
    ASSERT_EQ(a.currentState(), "Closing");
    EXPECT_FALSE(a.Resting()) << "its clip plays";
    Frames(25);
    EXPECT_EQ(a.currentState(), "Idle") << "left at its exit time";
    EXPECT_TRUE(a.Resting());
    a.SetInteger("level", 42);
    Frames(2);
    ASSERT_EQ(a.currentState(), "Slide");
    EXPECT_FALSE(a.Resting()) << "a looping clip never ends";
}

TEST_F(AnimatorTest, ParametersReadBackAndMistakesAreLogged) {
    Animator& a = Make();
    a.SetBool("open", true);
    a.SetInteger("level", 7);
    EXPECT_TRUE(a.GetBool("open"));
    EXPECT_EQ(a.GetInteger("level"), 7);
    // Capture starts after the valid calls, so just the three mistakes are counted: an unknown
    // name, a read of the wrong kind and an unknown state.
    Log::StartCapture();
    EXPECT_FALSE(a.GetBool("missing"));
    // The bool is true at this point, so the 0 shows that a read of the wrong kind gives the
    // default and does not convert the value.
    EXPECT_EQ(a.GetInteger("open"), 0);
    a.Play("Nowhere");
    auto lines = Log::Captured();
    Log::StopCapture();
    // This has to stop the test on a wrong count, since the checks after it index the lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("no parameter \"missing\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"open\" is a bool parameter"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("no state \"Nowhere\""), std::string::npos) << lines[2];
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatUsesItAndWaitsUntilThen) {
    Animator& a = Make();
    Frames(1);
    a.SetTrigger("close");
    a.SetTrigger("close");  // twice before a step is still one transition
    Frames(1);
    EXPECT_EQ(a.currentState(), "Closing");
    // A trigger can be read like a bool: true while it waits, false once a transition has used it.
    EXPECT_FALSE(a.GetBool("close")) << "consumed";
    Frames(32);  // the closing clip (0.5 s) has ended: exit time 1 goes back to Idle
    EXPECT_EQ(a.currentState(), "Idle");
    Frames(5);
    EXPECT_EQ(a.currentState(), "Idle") << "a consumed trigger does not fire again";

    // "poke" is only used from Open: set in Idle it stays set until Open is reached.
    a.SetTrigger("poke");
    Frames(3);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_TRUE(a.GetBool("poke"));
    a.SetBool("open", true);
    Frames(1);
    // The bool and the waiting trigger are both set here, yet the step ends in Open. Poked is
    // reached only by the next step.
    EXPECT_EQ(a.currentState(), "Open");
    Frames(1);
    EXPECT_EQ(a.currentState(), "Poked") << "one transition a step";
    EXPECT_FALSE(a.GetBool("poke"));
}

TEST_F(AnimatorTest, ADisabledAnimatorIsFrozenAndCatchesUpWhenEnabled) {
    Animator& a = Make();
    a.SetInteger("level", 42);
    Frames(1);  // the entry state hands over to Slide in its first step
    ASSERT_EQ(a.currentState(), "Slide");
    // The step that entered Slide already counts towards its time, so 1 + 29 frames are 0.5 s, and
    // at 60 units a second y is 30.
    Frames(29);
    EXPECT_NEAR(a.transform().localPosition().y, 30, 0.1f);

    a.SetEnabled(false);
    a.SetInteger("level", 0);
    a.SetTrigger("close");
    // The clip never gives a negative y, so a -7 that survives the next 30 frames proves that the
    // animator wrote nothing.
    a.transform().SetLocalPosition({0, -7, 0});
    Frames(30);
    EXPECT_EQ(a.currentState(), "Slide") << "no transition while disabled";
    EXPECT_EQ(a.transform().localPosition().y, -7) << "nothing written while disabled";
    EXPECT_TRUE(a.GetBool("close")) << "parameters are kept for later";

    a.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(a.currentState(), "Closing");
}

TEST_F(AnimatorTest, AnAnimatorDisabledFromTheStartBeginsInItsEntryStateWhenFirstEnabled) {
    GameObject& g = GameObject::Create("Firework");
    // The object is hidden before the animator is added and shown only after it is disabled, so
    // the animator is never active and enabled together until SetEnabled(true) below.
    g.SetActive(false);
    Animator& a = g.AddComponent<Animator>();
    a.SetController(Controller(kMachine));
    a.SetEnabled(false);
    g.SetActive(true);
    a.SetTrigger("close");
    Frames(10);
    // An empty name means that no state has been entered, not even the entry state.
    EXPECT_EQ(a.currentState(), "");
    a.SetEnabled(true);
    Frames(1);
    // The trigger set while disabled was kept, so the first step starts in the entry state and
    // moves on to Closing at once.
    EXPECT_EQ(a.currentState(), "Closing");
}

TEST_F(AnimatorTest, PlayJumpsToAStateFromItsStartAndLoopsKeepRunning) {
    Animator& a = Make();
    a.Play("Slide");
    Frames(90);  // 1.5 s into a 1 s loop
    EXPECT_EQ(a.currentState(), "Slide");
    EXPECT_NEAR(a.transform().localPosition().y, 30, 0.1f);
    // Normalized time counts whole loops and does not wrap: 1.5 is halfway through the second
    // pass, while the pose wraps to y = 30.
    EXPECT_NEAR(a.normalizedTime(), 1.5f, 0.01f);
    // Playing the state that already runs must start it over. Six frames then give y = 6, where
    // carrying on from 30 would give 36.
    a.Play("Slide");
    Frames(6);
    EXPECT_NEAR(a.transform().localPosition().y, 6, 0.1f) << "restarted from its start";
}

}  // namespace
}  // namespace lumeko::test
