// What a level designer runs before a build: the content check reports every fault of a broken folder, each
// where it is, with the name that was meant; the type list shows what content may name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "app/ContentCheck.h"
#include "app/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"

namespace lumeko::test {
namespace {

// Runs a shell command and returns its standard output; code receives the exit status. When the
// pipe cannot be opened, code keeps the caller's value, which is why the callers start it at -1.
std::string Capture(const std::string& command, int& code) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    // A line longer than 511 characters arrives in several pieces, and appending them joins it
    // again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    int status = pclose(pipe);
    // A program ended by a signal has no exit status and gives -1, so a crash cannot pass for the
    // expected 0 or 1.
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Shared by the first two tests: one checks the folder in this process, the other through the
// program. A fault added to it changes the expected rows and the printed total alike.
const char* const kBroken = LUMEKO_TEST_DIR "/app/fixtures/broken-content";

TEST(ContentCheck, ReportsEveryFaultOfEveryFileWithItsPlaceAndTheMeantName) {
    RegisterAllTypes();
    Engine engine(Engine::Options{kBroken, 1});
    ASSERT_FALSE(engine.contentError());
    auto errors = ValidateContent(engine);

    using Row = std::tuple<std::string, int, int, std::string, std::string, std::string, std::string>;
    // file, line, column, object, field, suggestion, a part of the message
    const std::vector<Row> expected = {
        {"content/anims/Deep.json", 0, 0, "", "", "", "nested deeper than 128 levels"},
        {"content/anims/Pulse.json", 2, 3, "", "lenght", "length", "unknown key"},
        {"content/resources/Prefabs/Lamp.json", 3, 63, "Lamp", "SpriteRenderer.sortingOrder", "",
         "expected a whole number"},
        {"content/scenes/Broken.json", 4, 24, "World/Ball", "postion", "position", "unknown key"},
        {"content/scenes/Broken.json", 5, 33, "World/Ball", "Rigidbody2D.bodyType", "Dynamic", "expected one of"},
        {"content/scenes/Broken.json", 6, 38, "World/Ball", "CircleCollider2D.raduis", "radius", "unknown field"},
        {"content/scenes/Broken.json", 7, 36, "World/Ball", "SpriteRenderer.sprite", "Star", "no sprite \"Str\""},
        {"content/scenes/Broken.json", 7, 53, "World/Ball", "SpriteRenderer.sortingLayerName", "Foreground",
         "no sorting layer \"Foregound\""},
        {"content/scenes/Broken.json", 9, 67, "World/Dot", "CircleCollider2D.radius", "", "must be above 0"},
        {"content/scenes/Broken.json", 10, 65, "World/Wall", "BoxCollider2D.size", "", "must be above 0"},
        {"content/scenes/Broken.json", 10, 84, "World/Wall", "CircleColider2D", "CircleCollider2D",
         "unknown component type"},
        {"content/scenes/Broken.json", 11, 62, "World/Panel", "Animation.clip", "Panel/Fade", "no animation named"},
        {"content/scenes/Broken.json", 11, 108, "World/Panel", "AudioSource.clip", "Coin", "no sound named"},
        {"content/scenes/Broken.json", 11, 149, "World/Panel", "ActiveToggle.target", "World/Ball",
         "no object at \"World/Bal\""},
        {"content/scenes/Broken.json", 12, 8, "World", "template", "Prefabs/Spring", "no resource \"Prefabs/Sprng\""},
        // Set through an override of a template copy: the copy's path, the override's place.
        {"content/scenes/Broken.json", 13, 102, "World/Spring/Coil", "BoxCollider2D.size", "", "must be above 0"},
        // Loads, then plays at a crawl; the count is in the message.
        {"content/scenes/Crowd.json", 1, 2, "", "objects", "", "501 physics bodies; a scene may have at most 500"},
        {"content/scenes/Malformed.json", 4, 5, "", "", "", "not valid JSON: unexpected '{'"},
        {"content/scenes/Missing.json", 0, 0, "", "", "", "cannot read the file"},
        {"content/scenes/TwelveSpots.json", 0, 0, "", "HintSpotController", "",
         "12 hint spots; a level may have at most 10"},
        {"content/sounds/Buzz.json", 2, 15, "", "voices[0].wave", "square", "expected \"sine\""},
        {"content/sprites/Blank.svg", 0, 0, "", "", "", "needs a width and height"},
        // "none" dashes nothing; the second outline's dashes are refused.
        {"content/sprites/Dashed.svg", 3, 95, "", "", "", "stroke-dasharray draws a path's last dash"},
        // Read as numbers by the standard library, and drawn as nothing.
        {"content/sprites/InfScale.svg", 0, 0, "", "", "", "data-ppu must be one positive number"},
        {"content/sprites/NanScale.svg", 0, 0, "", "", "", "data-ppu must be one positive number"},
    };
    ASSERT_EQ(errors.size(), expected.size()) << FormatContentErrors(errors);
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [file, line, column, object, field, suggestion, message] = expected[i];
        const ContentError& e = errors[i];
        SCOPED_TRACE(e.ToString());
        EXPECT_EQ(e.file, file);
        EXPECT_EQ(e.line, line);
        EXPECT_EQ(e.column, column);
        EXPECT_EQ(e.objectPath, object);
        EXPECT_EQ(e.field, field);
        EXPECT_EQ(e.suggestion, suggestion);
        EXPECT_NE(e.message.find(message), std::string::npos);
    }

    std::string table = FormatContentErrors(errors);
    EXPECT_EQ(table.substr(0, table.find('\n')).find("FILE"), 0u);
    EXPECT_NE(table.find("content/scenes/Broken.json              6   38  World/Ball         CircleCollider2D.raduis"),
              std::string::npos)
        << table;
}

TEST(ContentCheck, ASlotOutlineMustBeTheShapeOfItsRectangleItemsAndAFarHookMustBeDrawn) {
    RegisterAllTypes();
    // The shipped content with one scene of faults beside it: only that scene's are reported.
    Engine engine(Engine::Options{LUMEKO_CONTENT_DIR, 1, LUMEKO_TEST_DIR "/app/fixtures/layout-content"});
    ASSERT_FALSE(engine.contentError());
    std::vector<std::string> seen;
    for (const ContentError& e : ValidateContent(engine)) seen.push_back(e.objectPath + ": " + e.message);
    const std::vector<std::string> expected = {
        // The block keeps its proportions in the wide outline: half as wide. A fitted outline, turned, is
        // not reported; nor the plank in its own, but the block beside it cannot fit the plank's.
        "World/Wide Slot: \"rectangleBlock\" comes out 1.50 x 1.60 in an outline of 3.00 x 1.60 (50% of its width)",
        "World/Plank Slot: \"rectangleBlock\" comes out 1.40 x 0.70 in an outline of 5.60 x 0.70 (25% of its width)",
        "World/Far Glass: \"World/Far Crate\" hangs 17.0 units from what holds it with nothing drawn between them",
    };
    ASSERT_EQ(seen.size(), expected.size()) << ::testing::PrintToString(seen);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i].rfind(expected[i], 0), 0u) << seen[i];
}

TEST(ContentCheck, TheLoaderRefusesASceneOverTheBodyLimitWithItsCount) {
    RegisterAllTypes();
    Engine engine;
    // Bodies anywhere in the tree count: half of them as children of a holder without a body of its own.
    const auto scene = [](size_t bodies) {
        const std::string body = R"({"name": "B", "components": [{"type": "CircleCollider2D", "radius": 0.5}]})";
        std::string top, nested;
        for (size_t i = 0; i < bodies; ++i) (i % 2 ? nested : top) += (i < 2 ? "" : ", ") + body;
        return R"({"objects": [{"name": "Holder", "children": [)" + nested + "]}, " + top + "]}";
    };
    const size_t limit = SceneBuilder::kMaxSceneBodies;
    EXPECT_FALSE(SceneBuilder::BuildSceneText(engine, scene(limit), "full.json").error);
    auto over = SceneBuilder::BuildSceneText(engine, scene(limit + 1), "over.json");
    ASSERT_TRUE(over.error);
    EXPECT_TRUE(over.roots.empty()) << "nothing of a refused scene is built";
    EXPECT_EQ(over.error->message.find(std::to_string(limit + 1) + " physics bodies; a scene may have at most " +
                                       std::to_string(limit)),
              0u)
        << over.error->message;
}

TEST(ContentCheck, TheProgramPrintsTheTableAndFailsOnBrokenContentAndPassesOnTheShippedContent) {
    int code = -1;
    std::string out =
        Capture(std::string(LUMEKO_BINARY_DIR "/app/lumeko --validate --content '") + kBroken + "' 2>&1", code);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("lumeko: 25 errors in"), std::string::npos) << out;
    EXPECT_NE(out.find("CircleColider2D"), std::string::npos) << out;

    out = Capture(LUMEKO_BINARY_DIR "/app/lumeko --validate --content '" LUMEKO_CONTENT_DIR "' 2>&1", code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("no errors"), std::string::npos) << out;
}

TEST(ContentCheck, TheTypeListShowsEveryFieldWithItsKindAndDefault) {
    int code = -1;
    std::string out = Capture(LUMEKO_BINARY_DIR "/app/lumeko --list-types", code);
    EXPECT_EQ(code, 0);
    // The line breaks on both sides make this match a line holding the type's name alone, not a
    // mention of it within another line.
    size_t circle = out.find("\nCircleCollider2D\n");
    ASSERT_NE(circle, std::string::npos) << out;
    // Cuts from the type's name to the end of the first line with "radius" after it. The isTrigger
    // check below therefore also needs that field listed before the radius, and cannot be met by
    // another collider's entry.
    std::string block = out.substr(circle, out.find("\n", out.find("radius", circle)) - circle);
    EXPECT_NE(block.find("radius      float    0.5"), std::string::npos) << block;
    EXPECT_NE(block.find("isTrigger   bool     false"), std::string::npos) << block;
    // Searched in the whole list, unlike the two fields above.
    EXPECT_NE(out.find("  bodyType         enum     \"Dynamic\"  (Dynamic|Kinematic|Static)"), std::string::npos)
        << "an enum's names";
    EXPECT_NE(out.find("  methods: Play, PlayClip(string), Stop"), std::string::npos) << "Animation's methods";
}

}  // namespace
}  // namespace lumeko::test

namespace lumeko::test {
namespace {

// Slots drawn over one another, a key or a treasure box are pointed out to the designer; the content still
// loads and plays, so they are notes, not errors. Outlines turned apart, or beside a box, are not.
TEST(ContentCheck, SlotOutlinesOverAnotherSlotAKeyOrABoxAreNoted) {
    RegisterAllTypes();
    Engine engine(Engine::Options{LUMEKO_CONTENT_DIR, 1, LUMEKO_TEST_DIR "/app/fixtures/overlap-content"});
    ASSERT_FALSE(engine.contentError());
    std::vector<ContentError> notes;
    std::vector<std::string> errors;
    for (const ContentError& e : ValidateContent(engine, &notes))
        if (e.file.find("Overlaps") != std::string::npos) errors.push_back(e.ToString());
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> seen;
    for (const ContentError& e : notes)
        if (e.file.find("Overlaps") != std::string::npos) seen.push_back(e.objectPath + ": " + e.message);
    const std::vector<std::string> expected = {
        "World/Left Slot: its outline overlaps the slot \"World/Turned Slot\": move them apart",
        "World/Key Slot: its outline overlaps the key \"World/Key\": move the slot off it",
    };
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace lumeko::test
