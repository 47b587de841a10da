/*
 * Checks when the engine runs the hooks of components and when it creates, finds and frees
 * objects. Test components write each hook they receive to one shared journal as "label.Hook"; a
 * test sets up objects, runs frames and compares the journal with the expected order. The journal
 * outlives a single test, so it is cleared before each one and again wherever the setup hooks are
 * of no interest. Destruction and posted work take effect during a frame, so the tests run one
 * before looking at the result.
 */
#include <gtest/gtest.h>

#include "tests/platform/engine/TestComponents.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

// Overrides only the fixed and late hooks: the engine must keep calling those once it has found that
// the frame hook does nothing.
class FixedAndLate : public Component {
public:
    std::string label = "f";

protected:
    void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
    void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
};

// Final types are looked up by their exact type rather than by a cast.
class Sealed final : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Journal().clear();
    }
    // Built before SetUp and destroyed after the test body, so hooks sent by its teardown may
    // still reach the journal; SetUp clears them for the next test.
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndStartOnce) {
    GameObject& g = GameObject::Create("A");
    AddRecorder(g, "a");
    EXPECT_EQ(Hooks(), (Lines{"r.Awake", "r.OnEnable"}));  // at creation, before the label was set
    Journal().clear();
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    // Start comes once, in the first frame, ahead of that frame's Update; the second frame adds an
    // Update alone.
    EXPECT_EQ(Journal(), (Lines{"a.Start", "a.Update", "a.Update"}));
    Journal().clear();
    GameObject::Destroy(g);
    EXPECT_TRUE(Journal().empty()) << "destruction waits for the end of the frame";
    engine.Frame(1.0 / 60);
    // The object still gets its Update in the frame that removes it.
    EXPECT_EQ(Journal(), (Lines{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, EachHookKeepsRunningInCreationOrderWhateverOtherHooksAComponentLacks) {
    AddRecorder(GameObject::Create("A"), "a");
    GameObject::Create("B").AddComponent<FixedAndLate>().label = "b";
    AddRecorder(GameObject::Create("C"), "c");
    // Runs one frame outside the comparison, because the first frame also brings the Start hooks.
    engine.Frame(0.02);
    Journal().clear();
    // The phases run one after another over all components: every FixedUpdate, then every Update,
    // then every LateUpdate. A frame of 0.02 seconds is expected to hold one fixed step.
    const Lines frame = {"b.FixedUpdate", "a.Update", "c.Update", "b.LateUpdate"};
    for (int i = 0; i < 3; ++i) {
        engine.Frame(0.02);
        EXPECT_EQ(Journal(), frame) << "frame " << i;
        Journal().clear();
    }
    // One that joins later takes its place after the others, from its first frame on.
    GameObject::Create("D").AddComponent<FixedAndLate>().label = "d";
    engine.Frame(0.02);
    EXPECT_EQ(Journal(),
              (Lines{"b.FixedUpdate", "d.FixedUpdate", "a.Update", "c.Update", "b.LateUpdate", "d.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
    GameObject& parent = GameObject::Create("P");
    // The child's own flag stays on, but an inactive parent is enough to hold back its Awake,
    // OnEnable and Start.
    parent.SetActive(false);
    GameObject& child = GameObject::Create("C", &parent);
    Recorder& r = child.AddComponent<Recorder>();
    r.label = "c";
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(Journal().empty());
    parent.SetActive(true);
    EXPECT_EQ(Hooks(), (Lines{"c.Awake", "c.OnEnable"}));
    Journal().clear();
    parent.SetActive(false);
    parent.SetActive(true);
    engine.Frame(1.0 / 60);
    // Switching off and on again repeats OnDisable and OnEnable but not Awake. Start was still
    // outstanding, as no frame had run since the first activation.
    EXPECT_EQ(Journal(), (Lines{"c.OnDisable", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorUpdates) {
    GameObject& g = GameObject::Create("G");
    // Keeps Awake from running inside AddComponent, so the component can be disabled before its
    // first hook.
    g.SetActive(false);
    Recorder& r = g.AddComponent<Recorder>();
    r.label = "g";
    r.SetEnabled(false);
    g.SetActive(true);
    engine.Frame(1.0 / 60);
    // Awake depends on the object being active, while OnEnable, Start and Update also wait for the
    // component to be enabled.
    EXPECT_EQ(Journal(), (Lines{"g.Awake"}));
    Journal().clear();
    r.SetEnabled(true);
    r.SetEnabled(true);  // no change, no hook
    engine.Frame(1.0 / 60);
    // OnDisable comes at once, without a frame in between.
    r.SetEnabled(false);
    EXPECT_EQ(Journal(), (Lines{"g.OnEnable", "g.Start", "g.Update", "g.OnDisable"}));
}

TEST_F(LifecycleTest, ObjectsMadeInsideHooksJoinTheNextFrame) {
    GameObject& g = GameObject::Create("Spawner");
    Recorder& spawner = g.AddComponent<Recorder>();
    spawner.label = "s";
    spawner.onUpdate = [](Recorder& self) {
        // Without this check the spawner would make another object in each frame.
        if (GameObject::Find("Spawned")) return;
        auto& made = GameObject::Create("Spawned");
        made.AddComponent<Recorder>().label = "n";
        (void)self;
    };
    Journal().clear();
    engine.Frame(1.0 / 60);
    // The new object wakes inside AddComponent, before its label is set, hence "r". Its Start is
    // missing here because it joins the next frame. The spawner's Update ran as well, but Hooks()
    // leaves Update lines out.
    EXPECT_EQ(Hooks(), (Lines{"s.Start", "r.Awake", "r.OnEnable"}));
    Journal().clear();
    engine.Frame(1.0 / 60);
    // Start hooks come before the Updates of the frame, so the newcomer's Start precedes even the
    // older spawner's Update.
    EXPECT_EQ(Journal(), (Lines{"n.Start", "s.Update", "n.Update"}));
}

TEST_F(LifecycleTest, DestroyInsideAnotherObjectsHookIsDeferredAndSeenOnce) {
    GameObject& victim = GameObject::Create("Victim");
    Recorder& v = victim.AddComponent<Recorder>();
    v.label = "v";
    GameObject& killer = GameObject::Create("Killer");
    Recorder& k = killer.AddComponent<Recorder>();
    k.label = "k";
    // Held by value in the lambda below; a Ref reads as unset once the object is freed, where a
    // plain reference would dangle.
    Ref<GameObject> victimRef(victim);
    k.onUpdate = [victimRef](Recorder&) {
        if (victimRef) {
            GameObject::Destroy(victimRef.Get());
            GameObject::Destroy(victimRef.Get());  // twice is harmless
        }
    };
    // The victim's OnDestroy destroys the killer: it goes in the same end of frame.
    Ref<GameObject> killerRef(killer);
    v.onDestroy = [killerRef](Recorder&) { GameObject::Destroy(killerRef.Get()); };
    Journal().clear();
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(killerRef);
    // The victim's hooks appear once despite two calls to Destroy, and the killer's follow within
    // the same frame.
    EXPECT_EQ(Hooks(), (Lines{"v.Start", "k.Start", "v.OnDisable", "v.OnDestroy", "k.OnDisable", "k.OnDestroy"}));
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForItsTime) {
    GameObject& g = GameObject::Create("G");
    Ref<GameObject> ref(g);
    GameObject::Destroy(g, 0.5f);
    // 29 frames reach about 0.483 seconds, short of the delay; the 30th reaches 0.5.
    for (int i = 0; i < 29; ++i) engine.Frame(1.0 / 60);
    EXPECT_TRUE(ref);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DeactivatingSelfInAwakeStopsTheRest) {
    GameObject& g = GameObject::Create("G");
    // Held inactive until both components and the handler are in place, so that one activation
    // wakes them together.
    g.SetActive(false);
    Recorder& a = g.AddComponent<Recorder>();
    a.label = "a";
    a.onAwake = [](Recorder& self) { self.gameObject().SetActive(false); };
    Recorder& b = g.AddComponent<Recorder>();
    b.label = "b";
    g.SetActive(true);
    // Neither the first component's OnEnable nor the second one's Awake follows, because the
    // object is inactive again by then.
    EXPECT_EQ(Hooks(), (Lines{"a.Awake"}));
    EXPECT_FALSE(g.activeSelf());
}

TEST_F(LifecycleTest, EngineTeardownSendsDestroyHooks) {
    {
        // Objects created inside the block belong to this engine, although the fixture's is alive
        // too. Its destructor runs at the closing brace and sends the hooks.
        Engine local;
        GameObject::Create("X").AddComponent<Recorder>().label = "x";
        Journal().clear();
    }
    EXPECT_EQ(Hooks(), (Lines{"x.OnDisable", "x.OnDestroy"}));
}

TEST_F(LifecycleTest, TeardownDestroysEveryRootInOrderAndLeavesNone) {
    // Roots leave in one pass over the list (not one removal each, which was quadratic): the hooks still
    // come root by root, in order.
    {
        Engine local;
        for (const char* name : {"a", "b", "c"}) GameObject::Create(name).AddComponent<Recorder>().label = name;
        // Drops the Awake and OnEnable lines, so that the journal holds only what the destructor
        // causes.
        Journal().clear();
    }
    EXPECT_EQ(Hooks(),
              (Lines{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, FindsByNamePathAndTagActiveOnly) {
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& panel = GameObject::Create("Panel", &canvas);
    GameObject& title = GameObject::Create("Title", &panel);
    title.SetTag("key");
    GameObject& hidden = GameObject::Create("Hidden", &canvas);
    hidden.SetTag("key");
    hidden.SetActive(false);
    EXPECT_EQ(GameObject::Find("Title"), &title);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Title"), &title);
    // Find and the tag search pass over inactive objects; the engine's FindPath reaches them.
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(engine.FindPath("Canvas/Hidden"), &hidden);
    EXPECT_EQ(canvas.FindChild("Panel/Title"), &title);
    EXPECT_EQ(title.Path(), "Canvas/Panel/Title");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("key"), std::vector<GameObject*>{&title});
}

TEST_F(LifecycleTest, ComponentsByTypeAndRemoval) {
    GameObject& g = GameObject::Create("G");
    Recorder& a = g.AddComponent<Recorder>();
    Recorder& b = g.AddComponent<Recorder>();
    // With several of one type the first added is returned, both by type and by registered name.
    EXPECT_EQ(g.GetComponent<Recorder>(), &a);
    EXPECT_EQ(g.GetComponents<Recorder>().size(), 2u);
    EXPECT_EQ(g.GetComponent("Recorder"), &a);
    // Destroys one component and leaves the object; it too is gone only after the frame.
    GameObject::Destroy(a);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(g.GetComponent<Recorder>(), &b);
    EXPECT_EQ(g.components().size(), 1u);
}

TEST_F(LifecycleTest, AFinalTypeIsFoundAmongOthersAndNotWhileItIsBeingDestroyed) {
    GameObject& g = GameObject::Create("G");
    Sealed& sealed = g.AddComponent<Sealed>();
    Recorder& watcher = g.AddComponent<Recorder>();  // destroyed after it, so it sees it go
    EXPECT_EQ(g.GetComponent<Sealed>(), &sealed);
    EXPECT_EQ(GameObject::Create("Child", &g).GetComponentInParent<Sealed>(), &sealed);
    // Starts as true so that the test also fails if the handler does not run.
    bool seenWhileDying = true;
    watcher.onDestroy = [&](Recorder& self) { seenWhileDying = self.GetComponent<Sealed>() != nullptr; };
    GameObject::Destroy(g);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(seenWhileDying) << "a component on its way out is no longer found";
}

TEST_F(LifecycleTest, MainThreadQueueRunsPostedWorkInOrderOnTheFrame) {
    std::vector<int> seen;
    std::thread worker([&] {
        // `i` is copied, because the loop is over when the work runs. `seen` is touched by the
        // posted work on the main thread alone, so it needs no lock.
        for (int i = 0; i < 100; ++i) engine.Post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    engine.Frame(1.0 / 60);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
}

}  // namespace
}  // namespace lumeko::test
