// Leaving screens: the double press of the back key in a level and on the home scene, the exit dialog's
// button, the practice level, the tap reset at home and the tutorial hand.
#include "ui/Navigation.h"

#include "core/PlayerStatus.h"
#include "level/TapHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/LevelChapterController.h"
#include "tests/ui/MenuFixture.h"

namespace lumeko::test {
namespace {

class NavigationTest : public MenuFixture {
protected:
    void LoadLevelWithBackWatcher() {
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        PlayerStatus::Instance().SetCurrentLevel(chapters[0]->levelsArray[4]);
        Load(R"({"objects": [{"name": "Back", "components": [{"type": "back_with_back_button"}]},
                            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]}]})");
    }
    void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    int GoHomeEvents() {
        int n = 0;
        for (const auto& e : Events()) n += e == "playLevelCauseGoHome chapter=1 level=5 cause=doubleBackTriger";
        return n;
    }
};

TEST_F(NavigationTest, BackTwiceWithinASecondLeavesALevelForHome) {
    const struct {
        double gap;
        bool home;
    } cases[] = {{0.5, true}, {0.95, true}, {1.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("presses " + std::to_string(c.gap) + " s apart");
        Restart();
        LoadLevelWithBackWatcher();
        // Gets well past the scene's start, because a press soon after it would already count as
        // the second of a pair.
        Wait(2);
        Back();
        // For a gap of 0.5 this waits 29 frames, and the second Back() lets the key go 31 frames
        // after the first did. For 0.95 it is 58 frames, still within the 60 of a second.
        Wait(c.gap - 1.0 / 60);  // Back() takes two frames; the key is let go in the second
        Back();
        Frames(2);  // the home scene loads asynchronously
        EXPECT_EQ(GoHomeEvents(), c.home ? 1 : 0);
        EXPECT_EQ(SceneManager::ActiveSceneName(), c.home ? "Home" : "Test");
    }
}

TEST_F(NavigationTest, APressRightAfterTheSceneStartsCountsAsTheSecondOfAPair) {
    LoadLevelWithBackWatcher();
    Wait(0.5);
    Back();
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
}

TEST_F(NavigationTest, OnHomeTwoQuickPressesShowTheExitDialogAndAThirdKeepsIt) {
    LoadHome();
    Wait(2);
    Back();
    EXPECT_FALSE(At("Canvas/ExitDialog").activeSelf()) << "a single press only tells how to leave";
    Wait(0.3);
    Back();
    EXPECT_TRUE(At("Canvas/ExitDialog").activeSelf());
    Wait(0.3);
    Back();
    EXPECT_TRUE(At("Canvas/ExitDialog").activeSelf());

    Get<Button>("Canvas/ExitDialog/Window/Exit").Press();
    EXPECT_FALSE(At("Canvas/ExitDialog").activeSelf());
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(NavigationTest, EveryReleaseIsRememberedAndAResetMakesTheNextOneAFirstPress) {
    // Releases after a start at 0; a negative time stands for a reset at that moment.
    const struct {
        const char* name;
        std::vector<double> releases;
        std::vector<bool> doubles;  // one for each release
    } cases[] = {
        {"the press that completes a pair starts the next one", {2.0, 2.6, 3.3}, {false, true, true}},
        {"within a second of the start", {0.5}, {true}},
        {"exactly a second later is no longer a pair", {2.0, 3.0}, {false, false}},
        {"a reset between two quick presses", {2.0, -2.1, 2.2, 2.9}, {false, false, true}},
    };
    for (const auto& c : cases) {
        DoubleBack back;
        back.Begin(0);
        std::vector<bool> seen;
        for (double t : c.releases) {
            if (t < 0)
                back.Reset();
            else
                seen.push_back(back.Release(t));
        }
        EXPECT_EQ(seen, c.doubles) << c.name;
    }
}

// A single press, in a level or at home, says how to leave, as phones do, and the notice fades by itself;
// the double press still does what it did.
TEST_F(NavigationTest, ASinglePressSaysPressAgainToLeaveForAMoment) {
    for (bool home : {false, true}) {
        SCOPED_TRACE(home ? "home" : "level");
        Restart();
        if (home)
            LoadHome();
        else
            LoadLevelWithBackWatcher();
        Wait(2);
        Back();
        GameObject* notice = engine->FindPath(std::string("Canvas/") + DoubleBack::kNoticeName);
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->activeInHierarchy());
        EXPECT_EQ(notice->GetComponentInChildren<Text>()->text, "Press back again to leave");
        EXPECT_EQ(SceneManager::ActiveSceneName(), home ? "Home" : "Test") << "a single press leaves nothing";
        if (home) {
            EXPECT_FALSE(At("Canvas/ExitDialog").activeSelf());
        }
        Wait(2.5);
        EXPECT_FALSE(engine->FindPath(std::string("Canvas/") + DoubleBack::kNoticeName)) << "the notice stayed";
        // Two single presses a while apart: one notice at a time.
        Back();
        Wait(1.5);
        Back();
        int notices = 0;
        for (const auto& child : At("Canvas").children())
            notices += child->name() == DoubleBack::kNoticeName && child->activeSelf();
        EXPECT_EQ(notices, 1);
    }
}

TEST_F(NavigationTest, TheStayButtonClosesTheDialogAndTheRetryButtonOpensThePracticeLevel) {
    LoadHome();
    At("Canvas/ExitDialog").SetActive(true);
    Get<Button>("Canvas/ExitDialog/Window/Stay").Press();
    EXPECT_FALSE(At("Canvas/ExitDialog").activeSelf());
    EXPECT_FALSE(engine->quitRequested());

    At("Canvas").AddComponent<RetryButton>().retry();
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "FirstLevel");
}

TEST_F(NavigationTest, TheHomeSceneClearsTapStateLeftByALevel) {
    // Set before the scene loads, so only something in the home scene can have cleared it by the
    // end of the first frame.
    TapHandler::Instance().tapBlocked = true;
    LoadHome();
    Frames();
    EXPECT_FALSE(TapHandler::Instance().tapBlocked);
}

TEST_F(NavigationTest, TheTutorialHandStartsLevelOneOnStepOneOnly) {
    LoadHome();
    HandClicked& hand = At("Canvas").AddComponent<HandClicked>();
    // Step 2 goes first, while no level is chosen; after step 1 the current level would be set and
    // this check could not tell the steps apart.
    hand.OnClick(2);
    EXPECT_FALSE(PlayerStatus::Instance().currentLevel());
    hand.OnClick(1);
    ASSERT_TRUE(PlayerStatus::Instance().currentLevel());
    EXPECT_EQ(PlayerStatus::Instance().currentLevel()->levelNumber, 1);
    EXPECT_EQ(PlayerStatus::Instance().currentLevel(),
              LevelChapterController::Instance().GetChaptersArray()[0]->levelsArray[0]);
}

}  // namespace
}  // namespace lumeko::test
