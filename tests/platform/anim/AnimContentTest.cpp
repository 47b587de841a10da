/*
 * Loads scenes, clips and controllers by name through a content index, then checks what plays and
 * how bad data is refused. The fixture swaps the base class's engine for one rooted at a small
 * fixture folder, so scene loads resolve their asset names there. Playback is advanced in whole
 * frames of 1/60 s and read back from transforms, fields and the shared event journal. Refusals
 * are checked by the field path in the error, and the last test walks the game's own content
 * without an engine.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

const char* kContent = LUMEKO_TEST_DIR "/platform/anim/fixtures/content";

class AnimContentTest : public AnimFixture {
protected:
    // The old engine is reset before the next one is made, because a plain assignment would
    // construct the second while the first is still alive. The asset cache is emptied as well, so
    // clips cached by an earlier test are not reused here.
    void SetUp() override {
        AnimFixture::SetUp();
        AnimationAssets::ClearCache();
        engine.reset();
        engine = std::make_unique<Engine>(Engine::Options{kContent, 1});
        ASSERT_FALSE(engine->contentError());
    }
};

TEST_F(AnimContentTest, ScenesNameControllersAndClipsThatLoadFromTheContentIndex) {
    ASSERT_FALSE(engine->LoadSceneNow("Animated"));
    GameObject& counter = *GameObject::Find("Counter");
    GameObject& icon = *counter.FindChild("Icon");
    auto& animator = *counter.GetComponent<Animator>();
    EXPECT_EQ(animator.controller.name, "Counter");

    Frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.SetBool("receiveGem", true);
    Frames(15);  // into the pulse: 0.25 s
    EXPECT_EQ(animator.currentState(), "Receive");
    EXPECT_NEAR(icon.transform().localScale().x, 1.5f, 0.02f);
    Frames(20);
    EXPECT_EQ(Events(), (Lines{"r Note pulsed"})) << "the clip's event reached the counter's receiver";
    animator.SetBool("receiveGem", false);
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");

    // The panel plays its default clip by itself, and the other one by its short name.
    GameObject& panel = *GameObject::Find("Panel");
    auto& animation = *panel.GetComponent<Animation>();
    EXPECT_TRUE(animation.IsPlaying("Slide"));
    // 1 + 15 + 20 + 1 = 37 frames have run since the load, and Slide moves x by 100 units a
    // second, so x is about 61.7. The panel needed no Play call to get there.
    EXPECT_NEAR(panel.transform().localPosition().x, 37 * 100.f / 60, 0.1f);
    animation.Play("Fade");
    Frames(30);
    EXPECT_TRUE(animation.IsPlaying("Panel/Fade"));
    EXPECT_NEAR(panel.GetComponent<Tint>()->color.a, 0.5f, 0.01f);

    // Template copies share the clip and play on their own.
    GameObject& copy = GameObject::Instantiate(panel);
    // The copy gets to 30 / 60 * 100 = 50 because it starts the default clip from zero, although
    // the panel it was copied from has moved on to Fade.
    Frames(30);
    EXPECT_NEAR(copy.transform().localPosition().x, 50, 0.1f);
}

TEST_F(AnimContentTest, AMissingClipFailsTheSceneLoadNamingTheFieldAndTheAsset) {
    auto err = engine->LoadSceneNow("MissingClip");
    ASSERT_TRUE(err);
    EXPECT_EQ(err->objectPath, "Broken");
    EXPECT_NE(err->field.find("Animation.clip"), std::string::npos) << err->ToString();
    EXPECT_NE(err->message.find("no animation named \"Panel/Nowhere\""), std::string::npos) << err->ToString();
    EXPECT_FALSE(GameObject::Find("Broken"));
}

// One broken rule per entry: no states, a repeated state name, an unknown target, an any-state
// transition without conditions, "is" on a trigger, an unsupported operator or parameter kind, a
// missing clip, an unknown property.
TEST_F(AnimContentTest, BadControllersAreRefusedWithTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"states": []})", "states"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A"}]})", "transitions[0]"},
        {R"({"parameters": {"t": "trigger"}, "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "t", "is": true}]}]})",
         "transitions[0].conditions[0]"},
        {R"({"parameters": {"n": "int"}, "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "n", "op": ">="}]}]})",
         "transitions[0].conditions[0].op"},
        {R"({"parameters": {"n": "float"}, "states": [{"name": "A"}]})", "parameters.n"},
        {R"({"states": [{"name": "A", "clip": "Nowhere"}]})", "states[0].clip"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "spin", "keys": [[0, 1]]}]}}]})",
         "states[0].clip.curves[0].property"},
    };
    for (const Case& c : cases) {
        // This resolver fails whatever name it is given, which makes the "Nowhere" entry fail at
        // states[0].clip. A clip written inline is parsed in place, hence the longer path down
        // into its curves.
        auto r = AnimatorController::Parse(Json::parse(c.json), "bad.json", "bad", [](const std::string& n) {
            return AnimationClip::ParseResult{nullptr, ContentError{"content/anims/" + n + ".json", "", "", "missing"}};
        });
        ASSERT_TRUE(r.error) << c.json;
        EXPECT_EQ(r.error->field, c.field) << c.json << ": " << r.error->ToString();
    }
}

TEST(ShippedAnimationsTest, EveryClipAndControllerOfTheGameLoads) {
    std::optional<ContentError> error;
    Content content = Content::Load(LUMEKO_CONTENT_DIR, error);
    ASSERT_FALSE(error);
    ASSERT_TRUE(content.AddSet(LUMEKO_DEVCONTENT_DIR, "devcontent", error)) << error->ToString();
    const auto names = content.Names("anims");
    // One name that must be present, so an empty list cannot pass by looping over nothing.
    EXPECT_NE(std::find(names.begin(), names.end(), "DemoPanel"), names.end());
    for (const std::string& name : names) {
        auto clip = AnimationAssets::LoadClip(content, name);
        // Clips and controllers share one list of names, and this exact message is what tells them
        // apart. If its wording changes, controllers land in the other branch and fail as clips.
        if (clip.error && clip.error->message == "is a controller, not a clip") {
            auto controller = AnimationAssets::LoadController(content, name);
            EXPECT_FALSE(controller.error) << controller.error->ToString();
        } else {
            EXPECT_FALSE(clip.error) << clip.error->ToString();
        }
    }
}

}  // namespace
}  // namespace lumeko::test
