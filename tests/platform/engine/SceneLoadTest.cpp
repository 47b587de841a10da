/*
 * Builds scenes from the fixture folder, from JSON text and from a temporary folder, then checks
 * the resulting objects, the hooks they ran and the error messages. Content reaches the world
 * through the engine by scene name, or through SceneBuilder, which hands back either an error or
 * the root objects. Recorder components carry the evidence: their registered fields show what was
 * read, and the shared journal shows the order of hooks. Because that journal outlives a test, it
 * is cleared before each fixture test and again wherever only later hooks matter. The last tests
 * turn the world back into JSON and load that again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fstream>

#include "platform/engine/Builtins.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/SceneDump.h"
#include "tests/platform/engine/TestComponents.h"
#include "tests/support/TempDir.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

// The adjacent literals join into one path, so LUMEKO_TEST_DIR has to expand to a string literal.
const char* kContent = LUMEKO_TEST_DIR "/platform/engine/fixtures/content";

class SceneLoadTest : public ::testing::Test {
protected:
    // Runs after the engine member is constructed and before the test body, so the component types
    // are known by the time a scene names them.
    void SetUp() override {
        RegisterTestTypes();
        RegisterEngineTypes();
        Journal().clear();
    }
    Engine engine{Engine::Options{kContent, 1}};
};

TEST_F(SceneLoadTest, LoadsObjectsFieldsReferencesAndTemplateCopies) {
    ASSERT_FALSE(engine.contentError());
    // The loading calls return an error that tests false when there is none, so ASSERT_FALSE means
    // the scene loaded.
    ASSERT_FALSE(engine.LoadSceneNow("Small"));
    EXPECT_EQ(engine.activeSceneName(), "Small");
    GameObject* board = GameObject::Find("Board");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->tag(), "board");
    auto* rec = board->GetComponent<Recorder>();
    EXPECT_EQ(rec->label, "board");
    EXPECT_EQ(rec->target.Get(), board->FindChild("Wheel"));
    // The same child is reached in two ways: target refers to the object, peer to a component on
    // it.
    EXPECT_EQ(rec->peer.Get(), board->FindChild("Wheel")->GetComponent<Recorder>());
    EXPECT_EQ(board->FindChild("Wheel")->GetComponent<Recorder>()->numbers, (std::vector<int>{1, 2, 3}));

    GameObject* spring = board->FindChild("SpringA");
    ASSERT_TRUE(spring);
    auto* sr = spring->GetComponent<Recorder>();
    EXPECT_EQ(sr->label, "spring") << "template field kept";
    EXPECT_EQ(sr->count, 7) << "instance override applied";
    EXPECT_EQ(sr->target.Get(), spring->FindChild("Coil")) << "references inside a copy point into the copy";
    EXPECT_EQ(sr->peer.Get(), sr);
    EXPECT_FALSE(spring->FindChild("Coil")->activeSelf());
    EXPECT_EQ(spring->components().size(), 1u) << "a listed type changes the copy's component, not a second one";

    EXPECT_FALSE(GameObject::Find("Sleeper"));
    // Each component gets Awake and OnEnable together before the next one gets its turn. Hooks()
    // would list Start as well, so its absence shows that loading alone runs no Start: that waits
    // for a frame.
    EXPECT_EQ(Hooks(), (Lines{"board.Awake", "board.OnEnable", "wheel.Awake", "wheel.OnEnable", "spring.Awake",
                              "spring.OnEnable"}));
}

// A panel template holds a piece that is a template of its own (Panel/Knob); the panel wires the piece to
// a sibling outside it, and a scene reaches through both files to wire it further.
TEST_F(SceneLoadTest, ATemplateInsideATemplateIsWiredByEachFileThatCopiesIt) {
    // The keys under "overrides" are paths below the copied template's root, so "Knob/Cap" passes
    // from the Panel file into the Knob piece. "Holder:Recorder" names a component in the scene by
    // object and type. Only Right has overrides, which makes Left the control.
    auto built = SceneBuilder::BuildSceneText(engine, R"({"objects": [
        {"name": "Holder", "components": [{"type": "Recorder", "label": "holder"}]},
        {"template": "Prefabs/Panel", "name": "Left"},
        {"template": "Prefabs/Panel", "name": "Right",
         "overrides": {"Knob/Cap": {"components": [{"type": "Recorder", "peer": "Holder:Recorder", "count": 9}]}}}]})",
                                              "panels.json");
    ASSERT_FALSE(built.error) << built.error->ToString();
    ASSERT_EQ(built.roots.size(), 3u);
    auto* holder = built.roots[0]->GetComponent<Recorder>();
    // Roots come back in the order of the text: 0 is Holder, 1 is Left, 2 is Right. Both panels
    // must pass the same checks, since a reference resolved against the template or the other copy
    // would show up in one of them.
    for (size_t i : {1u, 2u}) {
        GameObject& panel = *built.roots[i];
        SCOPED_TRACE(panel.name());
        GameObject* knob = panel.FindChild("Knob");
        GameObject* cap = panel.FindChild("Knob/Cap");
        ASSERT_TRUE(knob && cap);
        auto* k = knob->GetComponent<Recorder>();
        auto* c = cap->GetComponent<Recorder>();
        EXPECT_EQ(k->target.Get(), cap) << "the piece's own references point into this copy";
        EXPECT_EQ(k->peer.Get(), k);
        EXPECT_EQ(c->target.Get(), panel.FindChild("Lamp")) << "the panel's wiring points at this panel's lamp";
        EXPECT_EQ(c->label, "cap") << "what the piece's file says and nobody overrides stays";
        EXPECT_EQ(cap->components().size(), 1u) << "each override changes the one component";
    }
    auto* leftCap = built.roots[1]->FindChild("Knob/Cap")->GetComponent<Recorder>();
    auto* rightCap = built.roots[2]->FindChild("Knob/Cap")->GetComponent<Recorder>();
    // Left keeps the count of 3 and the empty peer from the files, while Right gets 9 and the
    // holder. An override written into the shared template instead of the copy would leak from one
    // panel to the other.
    EXPECT_EQ(leftCap->peer.Get(), nullptr);
    EXPECT_EQ(leftCap->count, 3);
    EXPECT_EQ(rightCap->peer.Get(), holder) << "the scene's override reaches a scene object";
    EXPECT_EQ(rightCap->count, 9);
}

TEST_F(SceneLoadTest, TwoEntriesOfOneTypeMakeTwoComponents) {
    // A bomb's solid body and its blast area are two colliders of one type on one object.
    auto built = SceneBuilder::BuildSceneText(engine, R"({"objects": [{"name": "Pair", "components": [
        {"type": "Recorder", "label": "first"}, {"type": "Recorder", "label": "second"}]}]})",
                                              "pair.json");
    ASSERT_FALSE(built.error) << built.error->message;
    ASSERT_EQ(built.roots.size(), 1u);
    const auto recorders = built.roots[0]->GetComponents<Recorder>();
    ASSERT_EQ(recorders.size(), 2u);
    EXPECT_EQ(recorders[0]->label, "first");
    EXPECT_EQ(recorders[1]->label, "second");
}

TEST_F(SceneLoadTest, TheSameTextBuildsTheSameSceneAfreshAndAnotherTextItsOwn) {
    const std::string a = R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})";
    const std::string b = R"({"objects": [{"name": "B"}, {"name": "C"}]})";
    // The order a, a, b, a makes one build follow the same text and another follow a different
    // one. Anything kept from an earlier build must therefore be matched to its text and must not
    // hand out objects already given away.
    auto first = SceneBuilder::BuildSceneText(engine, a, "a.json");
    auto again = SceneBuilder::BuildSceneText(engine, a, "a.json");
    auto other = SceneBuilder::BuildSceneText(engine, b, "b.json");
    auto back = SceneBuilder::BuildSceneText(engine, a, "a.json");
    for (auto* built : {&first, &again, &back}) {
        ASSERT_FALSE(built->error);
        ASSERT_EQ(built->roots.size(), 1u);
        EXPECT_EQ(built->roots[0]->name(), "A");
        ASSERT_NE(built->roots[0]->GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(built->roots[0]->GetComponent<Recorder>()->label, "a");
    }
    // Both results are still alive here, so equal addresses could not come from memory being
    // reused.
    EXPECT_NE(first.roots[0].get(), again.roots[0].get()) << "each build makes its own objects";
    ASSERT_EQ(other.roots.size(), 2u);
    EXPECT_EQ(other.roots[1]->name(), "C");
}

TEST_F(SceneLoadTest, InstantiateCopiesDeeplyAndTheTemplateStaysOutOfTheWorld) {
    GameObject* spring = Resources::Load("Prefabs/Spring");
    ASSERT_TRUE(spring);
    EXPECT_FALSE(spring->inWorld());
    EXPECT_EQ(Resources::Load("Prefabs/Spring"), spring) << "loaded once";
    GameObject& a = GameObject::Instantiate(*spring);
    // Copies the live copy, not the template, so references must be moved on from a's objects to
    // b's. The two checks below tell a correct move from a reference that still points into a.
    GameObject& b = GameObject::Instantiate(a);
    auto* rb = b.GetComponent<Recorder>();
    EXPECT_EQ(rb->target.Get(), b.FindChild("Coil"));
    EXPECT_NE(rb->target.Get(), a.FindChild("Coil"));
    EXPECT_EQ(b.FindChild("Coil")->transform().localScale().y, 2);
    // Two are a and b. The loaded template itself is outside the world, so the tag search does not
    // count it.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("spring").size(), 2u);
    // Capturing makes the message countable: a missing resource gives a null pointer and exactly
    // one log entry.
    Log::StartCapture();
    EXPECT_EQ(Resources::Load("Prefabs/Missing"), nullptr);
    EXPECT_EQ(Log::Captured().size(), 1u);
    Log::StopCapture();
}

TEST_F(SceneLoadTest, SceneReplacementKeepsSurvivingObjectsAtTheEndOfTheFrame) {
    ASSERT_FALSE(engine.LoadSceneNow("Small"));
    GameObject& keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // A Ref and not a plain pointer, because the scene change frees the board. The Ref then tests
    // false, where a pointer would dangle.
    Ref<GameObject> board(GameObject::Find("Board"));
    SceneManager::LoadScene("Other");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Small") << "the load waits for the end of the frame";
    // Drops the hooks of loading "Small", so the journal holds just what the next frame does.
    Journal().clear();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Other");
    EXPECT_FALSE(board);
    EXPECT_TRUE(GameObject::Find("Keeper"));
    EXPECT_TRUE(GameObject::Find("OtherRoot"));
    auto hooks = Hooks();
    // The new scene's OnEnable is the last entry, so every hook of the old scene's teardown in
    // this frame came before it.
    EXPECT_EQ(hooks.back(), "other.OnEnable");

    SceneManager::LoadSceneAsync("Small");
    // The asynchronous load needs two frames: after the first the old scene is still active, after
    // the second the new one is.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Other") << "asynchronous: not this frame";
    engine.Frame(1.0 / 60);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Small");
    EXPECT_TRUE(SceneManager::SceneExists("Other"));
    EXPECT_FALSE(SceneManager::SceneExists("Level 77"));
}

// A surviving object that replaces the scene, from its Update (at the end of the frame) or from a delayed
// call (at once).
class SceneSwitcher : public Component {
public:
    bool loadInUpdate = false;
    // Replaces the scene inside the call itself, so calls still waiting in the same frame meet a
    // world whose old objects are gone.
    void LoadNow() { Engine::Current().LoadSceneNow("Other"); }

protected:
    void Update() override {
        if (loadInUpdate) SceneManager::LoadScene("Other");
        // The request is made once. The switcher survives the load, and a flag left set would ask
        // for "Other" again in the next frame.
        loadInUpdate = false;
    }
};

// Three orders of one delayed call and one scene load within a single frame. The call on the board
// must run if the board is still alive when its turn comes, and must be dropped if an earlier call
// has already removed the board.
TEST_F(SceneLoadTest, ACallDueInTheFrameOfASceneLoadRunsOnlyWhileItsComponentLives) {
    enum class Load { AtTheEndOfTheFrame, ByAnEarlierCall, ByALaterCall };
    const struct {
        const char* what;
        Load load;
        bool runs;
    } cases[] = {
        {"a load requested in Update of that frame", Load::AtTheEndOfTheFrame, true},
        {"a load by a call due before it", Load::ByAnEarlierCall, false},
        {"a load by a call due after it", Load::ByALaterCall, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Loads "Small" afresh for each case, since the case before ended in "Other" with its
        // board destroyed.
        ASSERT_FALSE(engine.LoadSceneNow("Small"));
        GameObject& keeper = GameObject::Create("Keeper");
        GameObject::DontDestroyOnLoad(keeper);
        SceneSwitcher& switcher = keeper.AddComponent<SceneSwitcher>();
        Recorder* board = GameObject::Find("Board")->GetComponent<Recorder>();
        Ref<Recorder> watcher(board);  // keeps the life token after the component is freed
        // Both delays are 0, so the order of the Invoke calls decides which runs first. Placed
        // here, the load comes before the ping. Placed after the ping, two lines down, it comes
        // later.
        if (c.load == Load::ByAnEarlierCall) switcher.Invoke(&SceneSwitcher::LoadNow, 0);
        board->Invoke(&Recorder::Ping, 0);
        if (c.load == Load::ByALaterCall) switcher.Invoke(&SceneSwitcher::LoadNow, 0);
        // In this case no call loads the scene. Update only requests it, and the load happens at
        // the end of the frame, after the ping has run.
        switcher.loadInUpdate = c.load == Load::AtTheEndOfTheFrame;
        Journal().clear();
        engine.Frame(1.0 / 60);  // the calls are due in this frame

        EXPECT_EQ(SceneManager::ActiveSceneName(), "Other");
        EXPECT_FALSE(watcher);
        // Passing false leaves out Start entries as well as Update entries, as neither matters to
        // this order.
        const Lines hooks = Hooks(false);
        const auto ping = std::find(hooks.begin(), hooks.end(), "board.Ping");
        const auto destroyed = std::find(hooks.begin(), hooks.end(), "board.OnDestroy");
        // Has to stop the test on failure: it proves the board was destroyed and makes the
        // position usable for the comparison below.
        ASSERT_NE(destroyed, hooks.end());
        EXPECT_EQ(ping != hooks.end(), c.runs);
        if (c.runs) {
            // Both iterators point into the same vector, so the smaller one is the earlier entry:
            // the ping came before the teardown.
            EXPECT_LT(ping, destroyed);
        }
        // The keeper outlives scene loads, so it must be removed by hand. Otherwise the next case
        // would start with two keepers, and the extra frame lets the destruction take effect.
        GameObject::Destroy(keeper);
        engine.Frame(1.0 / 60);
    }
}

TEST_F(SceneLoadTest, BrokenSceneLeavesTheCurrentOneWhole) {
    ASSERT_FALSE(engine.LoadSceneNow("Other"));
    // Forgets the hooks of "Other", so the check for an empty journal below covers the failed load
    // alone.
    Journal().clear();
    auto err = engine.LoadSceneNow("Broken");
    ASSERT_TRUE(err);
    // The message narrows down step by step: file, object, component and field, then the reason.
    EXPECT_EQ(err->ToString(), "content/scenes/Broken.json: Bad: Recorder.count: expected a whole number");
    EXPECT_EQ(engine.activeSceneName(), "Other");
    EXPECT_TRUE(GameObject::Find("OtherRoot"));
    EXPECT_FALSE(GameObject::Find("Fine"));
    EXPECT_TRUE(Journal().empty()) << "no hook of the half-built scene ran";
}

TEST_F(SceneLoadTest, BadContentTable) {
    // A message is compared whole, and a null message marks a text that must build. Syntax errors
    // may add line and column, counted from 1: in the text with two commas, the second line has
    // the extra one at column 16, hence "2:16". Errors of meaning give the path of the object
    // instead, such as "A/B" for a child.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "t.json:1:2: not valid JSON: the text ends too early"},
        {"{\"objects\": [{\"name\": \"A\", \"position\": [1e309, 0]}]}",
         "t.json: not valid JSON: a number is out of range"},
        {"{\"objects\": [\n  {\"name\": \"A\",, }]}", "t.json:2:16: not valid JSON: unexpected ','"},
        {"[]", "t.json: objects: a scene file is an object with a list \"objects\""},
        {R"({"objects": [], "extra": 1})", "t.json: extra: unknown key"},
        {R"({"objects": [{"tag": "x"}]})", "t.json: name: an object needs a name"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "t.json: A: colour: unknown key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "t.json: A: Nope: unknown component type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speedy": 1}]}]})",
         "t.json: A: Recorder.speedy: unknown field (did you mean \"speed\"?)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "zzz": 1}]}]})",
         "t.json: A: Recorder.zzz: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "recorder"}]}]})",
         "t.json: A: recorder: unknown component type (did you mean \"Recorder\"?)"},
        {R"({"objects": [{"name": "A", "postion": [1, 2]}]})",
         "t.json: A: postion: unknown key (did you mean \"position\"?)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": 3}]}]})",
         "t.json: A: Recorder.label: expected a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": "A/Nowhere"}]}]})",
         "t.json: A: Recorder.target: no object at \"A/Nowhere\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "A:Rotator"}]}]})",
         "t.json: A: Recorder.peer: \"A\" has no Rotator"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "A"}]}, {"name": "B"}]})", nullptr},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [1]}]}]})",
         "t.json: A/B: position: expected [x, y] or [x, y, z]"},
        {R"({"objects": [{"template": "Prefabs/Nope"}]})", "t.json: template: no resource \"Prefabs/Nope\""},
        {R"({"objects": [{"template": "Prefabs/Loop"}]})",
         "t.json: template: content/resources/Prefabs/Loop.json: template: the template \"Prefabs/Loop\" refers to "
         "itself"},
        {R"({"objects": [{"template": "Prefabs/Spring", "overrides": {"Nope": {}}}]})",
         "t.json: Spring: overrides: the template has no child \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "numbers": [1, "x"]}]}]})",
         "t.json: A: Recorder.numbers: [1]: expected a whole number"},
    };
    for (const auto& c : cases) {
        auto result = SceneBuilder::BuildSceneText(engine, c.text, "t.json");
        if (!c.message) {
            EXPECT_FALSE(result.error) << c.text << " -> " << result.error->ToString();
            // A text that builds has no error to print, so the checks below must not be reached
            // for it.
            continue;
        }
        ASSERT_TRUE(result.error) << c.text;
        EXPECT_EQ(result.error->ToString(), c.message) << c.text;
        // A failed build returns no objects, not even those finished before the error.
        EXPECT_TRUE(result.roots.empty());
    }
}

// Uses no fixture, because the folder has to be written before the engine that reads it is
// constructed. It goes through a good load, a failed reload and a good reload of the same scene
// name.
TEST(SceneReload, AReloadReadsTheFolderAfreshAndAFailedOneKeepsTheSceneAndItsTemplates) {
    namespace fs = std::filesystem;
    RegisterTestTypes();
    // The process id keeps test programs running side by side out of each other's folder. An id
    // can be used again later, so leftovers are removed first.
    fs::path dir = fs::temp_directory_path() / ("lumeko-reload-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "resources" / "Prefabs");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the engine reads it. An existing file is replaced.
    auto write = [&](const fs::path& file, const std::string& text) { std::ofstream(dir / file) << text; };
    write("manifest.json", R"({"scenes": [{"name": "Bench", "file": "scenes/Bench.json"}]})");
    write("resources/Prefabs/Thing.json", R"({"name": "Thing", "components": [{"type": "Recorder", "count": 1}]})");
    // Uses the template in two ways: the first object is a copy of it, while the holder's target
    // refers to the template itself. The second use is what a reload could leave dangling.
    const std::string scene = R"({"objects": [{"template": "Prefabs/Thing"},
        {"name": "Holder", "components": [{"type": "Recorder", "target": {"template": "Prefabs/Thing"}}]}]})";
    write("scenes/Bench.json", scene);

    Engine engine{Engine::Options{dir, 1}};
    ASSERT_FALSE(engine.LoadSceneNow("Bench"));
    GameObject* holder = GameObject::Find("Holder");
    GameObject* prototype = holder->GetComponent<Recorder>()->target.Get();
    ASSERT_TRUE(prototype);

    // Breaks the template and leaves the scene file as it is, so the reload fails only once it
    // reads the template again.
    write("resources/Prefabs/Thing.json", R"({"name": "Thing", "components": [{"type": "Recorder", "count": "x"}]})");
    auto err = engine.ReloadScene("Bench");
    ASSERT_TRUE(err);
    // Searches for part of the message, since the rest depends on the file being read.
    EXPECT_NE(err->ToString().find("Recorder.count: expected a whole number"), std::string::npos) << err->ToString();
    // Comparing addresses proves that the old objects were kept, and not replaced by equal new
    // ones.
    EXPECT_EQ(GameObject::Find("Holder"), holder) << "the last good scene runs on";
    EXPECT_EQ(holder->GetComponent<Recorder>()->target.Get(), prototype) << "and the template it points at lives";
    std::string error;
    // Asking by name still gives the old template, so the failed reload did not put its broken
    // version in place.
    EXPECT_EQ(engine.LoadTemplate("Prefabs/Thing", error), prototype);

    // A new file is found too: the folder is indexed again.
    write("resources/Prefabs/Thing.json", R"({"name": "Thing", "components": [{"type": "Recorder", "count": 2}]})");
    write("resources/Prefabs/Extra.json", R"({"name": "Extra"})");
    // The last "]" closes the objects list. Cutting the text there drops "]}" and the added piece
    // supplies one more entry and the closing "]}" again, which keeps the JSON valid.
    write("scenes/Bench.json", scene.substr(0, scene.rfind(']')) + R"(, {"template": "Prefabs/Extra"}]})");
    ASSERT_FALSE(engine.ReloadScene("Bench"));
    // Objects are looked up again from here on, because a reload that succeeds replaces them and
    // the earlier pointers may no longer be used.
    EXPECT_NE(GameObject::Find("Holder"), nullptr);
    EXPECT_EQ(GameObject::Find("Thing")->GetComponent<Recorder>()->count, 2);
    EXPECT_TRUE(GameObject::Find("Extra"));
    EXPECT_NE(GameObject::Find("Holder")->GetComponent<Recorder>()->target.Get(), nullptr);
    fs::remove_all(dir);
}

TEST_F(SceneLoadTest, DumpCarriesPlacementAndRegisteredFields) {
    ASSERT_FALSE(engine.LoadSceneNow("Small"));
    // 120 frames of 1/60 s make two seconds, the time the wheel's expected angle is based on.
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);
    Json dump = DumpWorld(engine);
    EXPECT_EQ(dump["scene"], "Small");
    const Json& board = dump["objects"][1];
    EXPECT_EQ(board["name"], "Board");
    EXPECT_EQ(board["position"], Json::array({1.0, 2.0, 0.0}));
    // References are written as paths from the root, with ":Type" added for a component. Scene
    // files use the same form, which is what lets a dump be loaded again.
    EXPECT_EQ(board["components"][0]["target"], "Board/Wheel");
    EXPECT_EQ(board["components"][0]["peer"], "Board/Wheel:Recorder");
    const Json& wheel = board["children"][0];
    // The angle is the sum of 120 float steps, so it is compared with a tolerance and not exactly.
    EXPECT_NEAR(wheel["rotation"][2].get<float>(), 90.f, 1e-3f) << "two seconds at 45 degrees a second";
    EXPECT_EQ(dump["objects"][2]["active"], false);
}

TEST_F(SceneLoadTest, ADumpLoadsBackAsTheSameScene) {
    ASSERT_FALSE(engine.LoadSceneNow("Small"));
    // Half a second at 45 degrees a second turns the wheel by about 22.5 degrees, so the dump has
    // to carry a state that the original scene file does not contain.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
    // Changes a copy made from a template after loading, so the dump must record the object's
    // present scale and not the template's.
    GameObject::Find("Board")->FindChild("SpringA")->transform().SetLocalScale({2, 3, 1});
    Json dump = DumpWorld(engine);
    testing::TempDir dir;
    std::ofstream(dir.path() / "Dumped.json") << dump.dump(2);
    // Registers the new file under a name, since LoadSceneNow finds scenes by name and not by
    // path.
    engine.content().AddScene("Dumped", dir.path() / "Dumped.json");
    ASSERT_FALSE(engine.LoadSceneNow("Dumped")) << dump.dump(2);
    Json again = DumpWorld(engine);
    EXPECT_EQ(again["scene"], "Dumped");
    // Only the objects are compared, as the scene names differ. No frame runs between the load and
    // the second dump, so nothing has moved on.
    EXPECT_EQ(again["objects"], dump["objects"]) << "every object, placement, flag, field and reference";
}

}  // namespace
}  // namespace lumeko::test
