// Launching a level whose scene the build lacks, in the real program headless: the player sees the alert,
// the analytics journal has the event, and 2 s later the game is back home with the attempt counted in
// "tryInLevel" only. The saved data is read back with the support tool, as support would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/App.h"
#include "core/PlayerStatus.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"
#include "ui/AlertDialog.h"

namespace lumeko::test {
namespace {

namespace fs = std::filesystem;

// Returns what the command printed and drops its exit status: a failed command shows only through
// its text, and a pipe that cannot be opened gives an empty string.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

// Gives each test a fresh data folder, which the program writes and the support tool then reads,
// so counters start from nothing and tests cannot disturb each other.
class LaunchLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumeko-launch-XXXXXX").string();
        // mkdtemp replaces the six X's in place and creates the folder, so it needs the string's
        // own writable buffer.
        dir = mkdtemp(pattern.data());
    }
    // The tests hold their App in a local variable, so it is destroyed before the folder is
    // removed.
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<App> StartApp(const std::string& scene) {
        AppOptions options;
        options.dataDir = dir;
        options.contentDir = LUMEKO_CONTENT_DIR;
        options.devContentDir = LUMEKO_DEVCONTENT_DIR;  // the demo scene
        options.configDir = LUMEKO_CONFIG_DIR;
        options.scene = scene;
        options.headless = true;
        auto app = std::make_unique<App>(options);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function must return the app.
        EXPECT_FALSE(app->Start().has_value()) << "the program stopped while starting";
        return app;
    }
    void Frames(App& app, int n) {
        // A false Frame, meaning the program wants to stop, ends this loop but not the calling
        // test, as a fatal assertion leaves only its own function.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(app.Frame());
    }
    std::string StoreGet(const std::string& key) {
        // Our own temp path and fixed keys: nothing from outside reaches the shell.
        return Capture(std::string(LUMEKO_BINARY_DIR "/app/store/lumeko-store --data-dir '") + dir.string() +
                       "' --config '" LUMEKO_CONFIG_DIR "' get " + key + " 2>&1");
    }

    fs::path dir;
};

// Follows one launch through the screen, the journal and the saved data. The inner block ends the
// program before the files are read, so what is checked afterwards is what a finished run leaves
// behind.
TEST_F(LaunchLevelTest, Level77WithoutASceneAlertsLogsAndGoesHome) {
    {
        auto app = StartApp("Demo");
        Frames(*app, 2);
        // Both indexes count from zero: the second level of the sixth chapter. The number is
        // asserted next, so a reordered level list fails there and not in some later check.
        LevelRef level77 = LevelChapterController::Instance().GetChaptersArray()[5]->levelsArray[1];
        ASSERT_EQ(level77->levelNumber, 77);
        PlayController::Instance().PlayLevel(level77);
        Frames(*app, 1);

        EXPECT_EQ(PlayerStatus::Instance().currentLevel(), level77);
        GameObject* message = GameObject::Find("Canvas/Alert/Window/Message");
        ASSERT_NE(message, nullptr) << "the alert is under the scene's Canvas";
        EXPECT_EQ(message->GetComponent<Text>()->text, PlayController::kLevelNotDevelopedMessage);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Demo");

        // With the frame above this makes 111 frames since the launch, which is 1.85 s at 60
        // frames a second.
        Frames(*app, 110);  // 1.85 s: not yet
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Demo");
        // Now 126 frames, or 2.1 s: 6 frames beyond the 2 s mark.
        Frames(*app, 15);  // past 2 s, plus the frame the asynchronous load waits
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
        EXPECT_EQ(GameObject::Find("Canvas/Alert"), nullptr) << "the alert went with its scene";
    }

    std::ifstream journal(dir / "events.jsonl");
    std::stringstream lines;
    lines << journal.rdbuf();
    const std::string text = lines.str();
    const auto at = text.find("\"playLevelCauseGoHome\"");
    ASSERT_NE(at, std::string::npos) << text;
    // Cuts out the journal line around the event. With line breaks at 9 and 40 it takes 30
    // characters from position 10. On the first line rfind finds nothing and gives npos; adding 1
    // wraps to 0, and the length wraps to the right value in the same way.
    const std::string line = text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at) - 1);
    EXPECT_NE(line.find("\"chapter\""), std::string::npos) << line;
    // Compares positions, so the parameters must be written in the order chapter, level, cause.
    EXPECT_LT(line.find("\"chapter\""), line.find("\"level\"")) << line;
    EXPECT_LT(line.find("\"level\""), line.find("\"cause\"")) << line;
    EXPECT_NE(line.find("\"levelNotDevelpoed\""), std::string::npos) << line;

    // The tool ends the value with a line break, which belongs to the comparison.
    EXPECT_EQ(StoreGet("tryInLevel"), "1\n");
    EXPECT_EQ(StoreGet("lastTryLevelNumber"), "77\n");
    EXPECT_NE(StoreGet("tryNumbers").find("no entry \"tryNumbers\""), std::string::npos)
        << "a level without a scene is not counted in the launches";
}

TEST_F(LaunchLevelTest, TwoAlertsShowAndClosingTheUpperLeavesTheLower) {
    auto app = StartApp("Home");
    Frames(*app, 2);
    // Taken before the alerts open, as the baseline for the count at the end.
    const int sceneChildren = GameObject::Find("Canvas")->childCount();
    AlertDialog* lower = ShowAlert("first");
    AlertDialog* upper = ShowAlert("second");
    ASSERT_TRUE(lower && upper);
    GameObject& canvas = *GameObject::Find("Canvas");
    // The last child is drawn over its siblings, so the newest alert has to be at the end.
    ASSERT_EQ(&canvas.GetChild(canvas.childCount() - 1), &upper->gameObject()) << "the newest is on top";
    Frames(*app, 30);  // opened

    // Reached from the upper alert itself, because the path Canvas/Alert does not tell the two
    // apart.
    upper->gameObject().FindChild("Window/Close")->GetComponent<Button>()->Press();
    Frames(*app, 6);
    EXPECT_NE(GameObject::Find("Canvas/Alert"), nullptr) << "the closing animation is still running";
    // 26 frames after the press, about 0.43 s, the closing alert has to be gone, and the same path
    // now leads to the lower one.
    Frames(*app, 20);
    GameObject* left = GameObject::Find("Canvas/Alert/Window/Message");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetComponent<Text>()->text, "first");
    EXPECT_EQ(canvas.childCount(), sceneChildren + 1) << "the scene's own widgets and the lower alert";
}

}  // namespace
}  // namespace lumeko::test
