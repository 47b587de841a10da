/*
 * Plays clips written as JSON on a small object tree and checks the keyed values, the events and
 * the parse errors. Rig builds the tree and assigns the clip, the test starts it with Play, and
 * frames of 1/60 s move it on. Receivers write the events they get into a journal shared by the
 * whole program, so a test that plays several clips must clear it in between. Events that destroy,
 * hide or restart their own player are covered for both the clip player and the state machine.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

class ClipTest : public AnimFixture {
protected:
    // Root "Box" with a child "Child" (a Tint) and a grandchild "Child/Grand"; the Animation on the root.
    Animation& Rig(const std::string& clipJson) {
        GameObject& root = GameObject::Create("Box");
        GameObject& child = GameObject::Create("Child", &root);
        child.AddComponent<Tint>();
        // The depth values 7 and 5 are there to be left alone: a two-number position key or a
        // single-number scale key that wrote z would change them.
        child.transform().SetLocalPosition({0, 0, 7});
        child.transform().SetLocalScale({1, 1, 5});
        // Grand starts inactive, so a curve on its "active" property has to find an object that is
        // switched off.
        GameObject::Create("Grand", &child).SetActive(false);
        Animation& a = root.AddComponent<Animation>();
        a.clip = Clip(clipJson, "Box/Test");
        return a;
    }
};

TEST_F(ClipTest, KeysPositionScaleActiveAndColourOfChildren) {
    Animation& a = Rig(R"({"curves": [
        {"path": "Child", "property": "position", "keys": [[0, [0, 0]], [1, [10, 20]]]},
        {"path": "Child", "property": "scale", "keys": [[0, 1], [1, 3]]},
        {"path": "Child/Grand", "property": "active", "keys": [[0, false], [0.5, true]]},
        {"path": "Child", "property": "color", "keys": [[0, "#FF000000"], [1, "#FF0000FF"]]},
        {"path": "Child", "property": "Tint.glow", "step": true, "keys": [[0, 0], [0.5, 1], [0.9, 2]]}
    ]})");
    GameObject& child = *a.gameObject().FindChild("Child");
    GameObject& grand = *child.FindChild("Grand");
    const Tint& tint = *child.GetComponent<Tint>();
    a.Play();
    EXPECT_TRUE(a.isPlaying());

    // A quarter of the way through the 1 s clip: x is 0.25 * 10, y is 0.25 * 20, and scale is 1 +
    // 0.25 * 2 = 1.5. The "active" and step curves do not blend, so they keep their first key
    // until 0.5 s.
    Frames(15);  // 0.25 s
    EXPECT_NEAR(child.transform().localPosition().x, 2.5f, 1e-3f);
    EXPECT_NEAR(child.transform().localPosition().y, 5.f, 1e-3f);
    EXPECT_EQ(child.transform().localPosition().z, 7) << "a 2D key leaves z alone";
    EXPECT_NEAR(child.transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(child.transform().localScale().z, 5) << "a uniform scale key is x and y";
    EXPECT_FALSE(grand.activeSelf());
    EXPECT_NEAR(tint.color.a, 0.25f, 1e-3f);
    EXPECT_EQ(tint.color.r, 1);
    EXPECT_EQ(tint.glow, 0) << "a step curve holds its key";

    // 36 frames in all. The keys at 0.5 s have taken effect, and glow is 1 because its next key
    // comes at 0.9 s.
    Frames(21);  // 0.6 s
    EXPECT_TRUE(grand.activeSelf()) << "an inactive child is found and switched on";
    EXPECT_EQ(tint.glow, 1);

    // 66 frames make 1.1 s. The clip gives no length, so it ends with its last key at 1 s, and the
    // final values are written exactly rather than left at the last frame before the end.
    Frames(30);  // past the end
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(child.transform().localPosition().x, 10) << "the last pose stays";
    EXPECT_EQ(tint.color.a, 1);
    EXPECT_EQ(tint.glow, 2);
}

TEST_F(ClipTest, ALoopingClipWrapsAndFiresItsEventsEveryCycle) {
    Animation& a = Rig(R"({"loop": true, "length": 0.5,
        "curves": [{"property": "rotation", "keys": [[0, 0], [0.5, 90]]}],
        "events": [{"time": 0, "method": "Ping"}, {"time": 0.25, "method": "Count", "int": 1}]})");
    a.gameObject().AddComponent<Receiver>();
    a.Play();
    Frames(45);  // 0.75 s: starts of cycles at 0 and 0.5, middles at 0.25 and 0.75
    EXPECT_EQ(Events(), (Lines{"r Ping", "r Count 1", "r Ping", "r Count 1"}));
    EXPECT_TRUE(a.isPlaying());
    // 0.75 s wraps to 0.25 s in a cycle of 0.5 s, half of the turn to 90 degrees.
    EXPECT_NEAR(a.transform().localEulerAngles().z, 45, 0.01f);
}

// Events run by time, then in the order they are listed, and each goes to receiver "a" before "b".
// A whole number is accepted where a method takes a float, and "." stands for the player's own
// object.
TEST_F(ClipTest, EventsCallEveryReceiverWithTheArgumentItTakes) {
    Animation& a = Rig(R"({"events": [
        {"time": 0, "method": "Ping"},
        {"time": 0.1, "method": "Count", "int": 3},
        {"time": 0.1, "method": "Weigh", "int": 2},
        {"time": 0.2, "method": "Note", "string": "hello"},
        {"time": 0.2, "method": "Show", "object": "Child/Grand"},
        {"time": 0.2, "method": "Show", "object": "."},
        {"time": 0.3, "method": "Count", "string": "three"},
        {"time": 0.3, "method": "Nobody"}
    ]})");
    a.gameObject().AddComponent<Receiver>().label = "a";
    a.gameObject().AddComponent<Receiver>().label = "b";
    Log::StartCapture();
    a.Play();
    Frames(30);
    auto log = Log::Captured();
    Log::StopCapture();
    EXPECT_EQ(Events(),
              (Lines{"a Ping", "b Ping", "a Count 3", "b Count 3", "a Weigh 2.000000", "b Weigh 2.000000",
                     "a Note hello", "b Note hello", "a Show Grand", "b Show Grand", "a Show Box", "b Show Box"}));
    // The text given to Count is refused once by each of the two receivers, and the method nobody
    // has adds one line for the object, which makes three.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("takes a whole number, the event gives a text"), std::string::npos) << log[0];
    EXPECT_NE(log[2].find("\"Nobody\" has no receiver on \"Box\""), std::string::npos) << log[2];
}

TEST_F(ClipTest, AnEventMayDestroyOrHideItsOwnObjectOrRestartItsClip) {
    {
        Animation& a = Rig(
            R"({"length": 1, "events": [{"time": 0.1, "method": "DestroySelf"}, {"time": 0.1, "method": "Ping"},
                                                       {"time": 0.5, "method": "Ping"}]})");
        a.gameObject().AddComponent<Receiver>();
        // Goes false once the object is gone, where a plain reference would dangle.
        Ref<GameObject> box(a.gameObject());
        a.Play();
        // Destruction waits until the frame's events are done, so the Ping at 0.1 s still runs.
        // The one at 0.5 s does not, as the player no longer exists by then.
        Frames(60);
        EXPECT_FALSE(box);
        EXPECT_EQ(Events(), (Lines{"r DestroySelf", "r Ping"})) << "the rest of that frame's events still run";
    }
    // The journal outlives the block, and the next comparison expects only its own entries.
    Events().clear();
    {
        Animation& a = Rig(R"({"events": [{"time": 0.1, "method": "HideSelf"}, {"time": 0.1, "method": "Ping"}]})");
        a.gameObject().AddComponent<Receiver>();
        a.Play();
        // Hiding takes effect at once, unlike destroying, so the Ping due at the same time is
        // dropped.
        Frames(20);
        EXPECT_EQ(Events(), (Lines{"r HideSelf"})) << "a hidden player stops calling";
        a.gameObject().SetActive(true);  // shown again: the default clip starts over
        Frames(20);
        EXPECT_EQ(Events(), (Lines{"r HideSelf", "r HideSelf"}));
        GameObject::Destroy(a.gameObject());
    }
    Events().clear();
    {
        Animation& a =
            Rig(R"({"length": 0.3, "events": [{"time": 0.1, "method": "Restart"}, {"time": 0.1, "method": "Ping"}]})");
        a.gameObject().AddComponent<Receiver>();
        a.Play();
        // 13 frames are about 0.217 s: long enough for restarts at 0.1 s and 0.2 s, too short for
        // a third. Ping is never reached, because each restart drops what was left of the old run.
        Frames(13);  // 0.1 s: restart; 0.1 s later it restarts again
        EXPECT_EQ(Events(), (Lines{"r Restart", "r Restart"})) << "the old clip's later events are dropped";
        EXPECT_TRUE(a.isPlaying());
    }
}

// The event sits at the very end of the state's clip, 0.2 s, and must still fire there. 20 frames
// are 0.33 s, so several more run after the object is destroyed and would touch a player that was
// not dropped.
TEST_F(ClipTest, AnAnimatorStateEventThatDestroysItsObjectIsSafe) {
    GameObject& g = GameObject::Create("Alert");
    g.AddComponent<Receiver>();
    Animator& an = g.AddComponent<Animator>();
    an.SetController(Controller(R"({"parameters": {"close": "trigger"},
        "states": [{"name": "Open"}, {"name": "Close", "clip": {"length": 0.2,
            "curves": [{"property": "scale", "keys": [[0, 1], [0.2, 0]]}],
            "events": [{"time": 0.2, "method": "DestroySelf"}]}}],
        "transitions": [{"from": "any", "to": "Close", "conditions": [{"param": "close"}]}]})"));
    Ref<GameObject> alert(g);
    Frames(1);
    an.SetTrigger("close");
    Frames(20);
    EXPECT_FALSE(alert);
    EXPECT_EQ(Events(), (Lines{"r DestroySelf"}));
    EXPECT_EQ(AnimationSystem::Of(*engine).playerCount(), 0u) << "the dead player dropped out";
}

TEST_F(ClipTest, MissingTargetsAreLoggedOnceAndBoundWhenTheyAppear) {
    Animation& a = Rig(R"({"curves": [{"path": "Later", "property": "position.x", "keys": [[0, 0], [1, 10]]},
                                      {"path": "Child", "property": "Missing.color", "keys": [[0, "#FFFFFF"]]}]})");
    Log::StartCapture();
    a.Play();
    Frames(10);
    // Ten frames with two unresolved curves give two lines, not twenty. The first curve fails on
    // its object and the second on a component its object lacks.
    EXPECT_EQ(Log::Captured().size(), 2u);
    GameObject& later = GameObject::Create("Later", &a.gameObject());
    Frames(20);
    Log::StopCapture();
    // The clip's clock ran on while the target was missing: 10 + 20 frames are 0.5 s, so x is 5.
    // Counting from the moment the object appeared would give 3.3.
    EXPECT_NEAR(later.transform().localPosition().x, 5, 0.01f);
}

TEST_F(ClipTest, BadClipsAreRefusedWithTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Among the rules: key times must rise, keys of one curve must have the same shape, and an
    // event carries one argument at most. The looping entry has only an event at 0, which leaves
    // no length to loop over. An unknown top-level field is refused too.
    const Case cases[] = {
        {R"({"curves": [{"property": "position.x", "keys": [[0.5, 1], [0.2, 2]]}]})", "curves[0].keys[1][0]"},
        {R"({"curves": [{"property": "position.q", "keys": [[0, 1]]}]})", "curves[0].property"},
        {R"({"curves": [{"property": "active", "keys": [[0, 1]]}]})", "curves[0].keys[0][1]"},
        {R"({"curves": [{"property": "color", "keys": [[0, "#FFF"]]}]})", "curves[0].keys[0][1]"},
        {R"({"curves": [{"property": "scale", "keys": [[0, 1], [1, [1, 2]]]}]})", "curves[0].keys[1][1]"},
        {R"({"events": [{"time": 0, "method": "A", "int": 1, "string": "x"}]})", "events[0]"},
        {R"({"events": [{"time": -1, "method": "A"}]})", "events[0].time"},
        {R"({"loop": true, "events": [{"time": 0, "method": "A"}]})", "length"},
        {R"({"length": 0.1, "events": [{"time": 0.5, "method": "A"}]})", "length"},
        {R"({"curve": []})", "curve"},
    };
    for (const Case& c : cases) {
        auto r = AnimationClip::Parse(Json::parse(c.json), "bad.json", "bad");
        ASSERT_TRUE(r.error) << c.json;
        EXPECT_EQ(r.error->field, c.field) << c.json << ": " << r.error->ToString();
        EXPECT_FALSE(r.clip);
    }
}

}  // namespace
}  // namespace lumeko::test
