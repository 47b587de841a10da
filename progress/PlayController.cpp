/*
 * Launches a level in a fixed order: the level becomes current, its run of tries is counted, its
 * scene is looked up, and only then is the overall count raised and the scene loaded. Both
 * counters live in the SettingsStore, so they carry on from earlier runs. A level without a scene
 * leaves by a side path that ends in GoHome.
 */
#include "progress/PlayController.h"

#include <string>

#include "core/PlayerStatus.h"
#include "core/SavedText.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "services/EventHandler.h"
#include "services/ServiceAlerts.h"

namespace lumeko {

void PlayController::PlayLevel(const LevelRef& level) {
    if (!level) return;
    PlayerStatus::Instance().SetCurrentLevel(level);
    // The launch's counters are saved together: the achievements read them as one record.
    SettingsStore::Transaction saved;
    // Must follow SetCurrentLevel, because it reads the level number back from PlayerStatus.
    HandleLevelTries();
    std::string scene = "Level " + std::to_string(level->levelNumber);
    if (!SceneManager::SceneExists(scene)) {
        // This path returns early, so the try just counted is committed here, before the alert.
        saved.Commit();
        EventHandler::Instance().logEvent("playLevelCauseGoHome", {{"chapter", std::to_string(level->chapterNumber)},
                                                                   {"level", std::to_string(level->levelNumber)},
                                                                   {"cause", "levelNotDevelpoed"}});
        ShowGameAlert(kLevelNotDevelopedMessage);
        // By name on our own object: it survives the scene change that the alert's scene may see.
        Invoke(&PlayController::GoHome, 2.0f);
        return;
    }
    int n = AddCounts(GetTryNumbers(), 1);
    tryNumbers = n;
    SetTryNumbers(n);
    saved.Commit();
    LoadLevel(level);
}

void PlayController::HandleLevelTries() {
    SettingsStore& store = SettingsStore::Main();
    int last = store.GetInt("lastTryLevelNumber", 0);
    // With 3 stored for level 12, launching 12 again gives 4, while launching 13 next gives 1.
    int n = store.HasKey("tryInLevel") ? AddCounts(SavedCount(store.GetInt("tryInLevel"), "tryInLevel"), 1) : 1;
    int current = PlayerStatus::Instance().currentLevel()->levelNumber;
    if (last != current) {
        store.SetInt("lastTryLevelNumber", current);
        n = 1;
    }
    tryInLevelIsChanged.Raise(this, n);
    store.SetInt("tryInLevel", n);
}

int PlayController::GetTryNumbers() const {
    return SavedCount(SettingsStore::Main().GetInt("tryNumbers", 0), "tryNumbers");
}

void PlayController::SetTryNumbers(int t) {
    tryNumbersIsChanged.Raise(this, t);
    SettingsStore::Main().SetInt("tryNumbers", t);
}

void PlayController::LoadLevel(const LevelRef& level) {
    SceneManager::LoadScene("Level " + std::to_string(level->levelNumber));
}

// The check also covers the delayed call: a player already home by then sees no reload.
void PlayController::GoHome() {
    if (SceneManager::ActiveSceneName() != "Home") SceneManager::LoadSceneAsync("Home");
}

}  // namespace lumeko
