// A development set beside the shipping content: it adds scenes and files, and never replaces one.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Content.h"
#include "tests/support/TempDir.h"

namespace lumeko::test {
namespace {

namespace fs = std::filesystem;
// Stands in for the build's own content; the cases below rely on its scene "Small" and its
// Prefabs/Spring.
const char* kContent = LUMEKO_TEST_DIR "/platform/engine/fixtures/content";

// Makes the parent folders first, as an ofstream does not. The stream is a temporary, so the text
// is flushed and closed before the next statement reads the folder.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

struct SetCase {
    const char* name;
    const char* scenes;     // the set's manifest list
    const char* extraFile;  // a file of the set besides its scenes, or ""
    const char* error;      // the start of the error, or "" when the set is added
};

TEST(ContentSetTest, ASetAddsScenesAndFilesButNeverReplacesOne) {
    // Each refused case clashes in one way. "scene taken" reuses the name "Small" with a file path
    // of its own; "file taken" has a free scene name, and its clash is a file the manifest does
    // not mention.
    const SetCase cases[] = {
        {"adds", R"({"name": "Gallery", "file": "scenes/Gallery.json"})", "sprites/GalleryTile.svg", ""},
        {"scene taken", R"({"name": "Small", "file": "scenes/Gallery.json"})", "",
         "devcontent/manifest.json: scenes: the scene \"Small\" is already in content/scenes/Small.json"},
        {"file taken", R"({"name": "Gallery", "file": "scenes/Gallery.json"})", "resources/Prefabs/Spring.json",
         "devcontent/resources/Prefabs/Spring.json: the build already has content/resources/Prefabs/Spring.json"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        Write(dir.path() / "manifest.json", std::string(R"({"scenes": [)") + c.scenes + "]}");
        Write(dir.path() / "scenes" / "Gallery.json", R"({"objects": []})");
        // An empty string starts with its terminator, so this skips the write.
        if (*c.extraFile) Write(dir.path() / c.extraFile, "{}");

        std::optional<ContentError> error;
        Content content = Content::Load(kContent, error);
        ASSERT_FALSE(error);
        // A copy, since `auto` drops any reference; AddSet cannot change it through `content`.
        const auto scenesBefore = content.SceneNames();
        bool added = content.AddSet(dir.path(), "devcontent", error);
        // An empty expected error selects the checks for a set that was added.
        if (!*c.error) {
            ASSERT_TRUE(added) << error->ToString();
            EXPECT_EQ(content.SceneNames().back(), "Gallery") << "after the build's own scenes";
            EXPECT_EQ(content.Display(*content.ScenePath("Gallery")), "devcontent/scenes/Gallery.json");
            EXPECT_TRUE(content.Find("sprites", "GalleryTile"));
            EXPECT_TRUE(content.Find("resources", "Prefabs/Spring")) << "the build's own files stay";
        } else {
            ASSERT_FALSE(added);
            ASSERT_TRUE(error);
            // Compares the start only, so the message may go on after the expected text.
            EXPECT_EQ(error->ToString().rfind(c.error, 0), 0u) << error->ToString();
            EXPECT_EQ(content.SceneNames(), scenesBefore) << "nothing of a refused set is added";
            // The path must still lead to the build's file, though the refused set holds one of
            // the same name.
            EXPECT_EQ(content.Display(*content.Find("resources", "Prefabs/Spring")),
                      "content/resources/Prefabs/Spring.json");
        }
    }
}

}  // namespace
}  // namespace lumeko::test
