/*
 * Tests of launching levels and going home, run on real scenes from the fixture content. A launch
 * updates the counters and their events at once, but the scene changes only as frames run, so the
 * tests step the engine before they ask which scene is active.
 */
#include "progress/PlayController.h"

#include "core/PlayerStatus.h"
#include "progress/LevelChapterController.h"
#include "tests/support/GameFixture.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

class PlayControllerTest : public GameFixture {
protected:
    // The base fixture's engine is destroyed and replaced by one that knows the test content. The
    // tests then start from the home scene.
    PlayControllerTest() {
        engine.reset();
        engine = std::make_unique<Engine>(Engine::Options{LUMEKO_TEST_DIR "/progress/fixtures/content"});
        engine->LoadSceneNow("Home");
    }
    LevelRef At(int levelNumber) {
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        return chapters[static_cast<size_t>((levelNumber - 1) / 15)]
            ->levelsArray[static_cast<size_t>((levelNumber - 1) % 15)];
    }
    /// Launches and runs the frame at whose end the scene loads.
    void Launch(int levelNumber) {
        PlayController::Instance().PlayLevel(At(levelNumber));
        engine->Frame(1.0 / 60);
    }
};

TEST_F(PlayControllerTest, LaunchesCountInARowAndInAll) {
    EventLog log;
    log.Watch(PlayController::Instance().tryInLevelIsChanged, "inARow");
    log.Watch(PlayController::Instance().tryNumbersIsChanged, "total");
    const struct {
        // The count in a row starts again at 1 when the level differs from the last one, and grows
        // on a repeat. The total grows with each launch. The rows build on one another, so their
        // order matters.
        int level;
        int inARow, last, total;
    } steps[] = {
        {1, 1, 1, 1},  // first launch ever
        {3, 1, 3, 2},
        {3, 2, 3, 3},  // a retry
        {4, 1, 4, 4},
    };
    for (const auto& s : steps) {
        // Cleared for each launch, so the check below sees this step's two events alone, the count
        // in a row before the total.
        log.lines.clear();
        Launch(s.level);
        const std::string scene = "Level " + std::to_string(s.level);
        EXPECT_EQ(log.lines, (Lines{"inARow " + std::to_string(s.inARow), "total " + std::to_string(s.total)}))
            << scene;
        EXPECT_EQ(store().GetInt("tryInLevel"), s.inARow) << scene;
        EXPECT_EQ(store().GetInt("lastTryLevelNumber"), s.last) << scene;
        EXPECT_EQ(store().GetInt("tryNumbers"), s.total) << scene;
        EXPECT_EQ(SceneManager::ActiveSceneName(), scene);
        EXPECT_EQ(PlayerStatus::Instance().currentLevel(), At(s.level)) << "the catalogue's very record";
    }
}

TEST_F(PlayControllerTest, GoHomeLoadsHomeOnlyFromElsewhere) {
    // A reload would free the marker and make a new one of the same name: hold on to this one.
    Ref<GameObject> marker(GameObject::Find("Home marker"));
    ASSERT_TRUE(marker);
    PlayController::Instance().GoHome();
    // Two frames, because a load asked for by GoHome() takes that long to show. After one, a wrong
    // reload could still be pending.
    engine->Frame(1.0 / 60);
    engine->Frame(1.0 / 60);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
    EXPECT_TRUE(marker) << "the home scene was loaded again";

    Launch(1);
    PlayController::Instance().GoHome();
    engine->Frame(1.0 / 60);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1") << "asynchronous: the next frame";
    engine->Frame(1.0 / 60);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
    PlayController::Instance().PlayLevel(nullptr);
    // Both counters still hold the 1 left by Launch(1) above.
    EXPECT_EQ(store().GetInt("tryInLevel"), 1) << "none launches nothing";
    EXPECT_EQ(store().GetInt("tryNumbers"), 1);
}

}  // namespace
}  // namespace lumeko::test
