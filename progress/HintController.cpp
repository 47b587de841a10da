/*
 * Prepares a level's hint spots as the scene starts and opens the panel on request. Awake keeps
 * the current level in _level, which ShowHintPanel tests later, and gives each HintSpotController
 * the price, index and level it needs to find its saved state.
 */
#include "progress/HintController.h"

#include "core/PlayerStatus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "progress/GameParametersController.h"
#include "progress/GemController.h"
#include "progress/HintSpotController.h"
#include "services/AnalyticsEvents.h"

namespace lumeko {

void HintController::Awake() {
    _level = PlayerStatus::Instance().currentLevel();
    GameObject* holder = hintSpotsHolder.Get();
    if (holder && holder->childCount() > kMaxHintSpots)
        Log::Error("hint panel \"" + name() + "\": " + std::to_string(holder->childCount()) + " hint spots, at most " +
                   std::to_string(kMaxHintSpots) + " a level (their saved keys would collide); the rest stay covered");
    if (!_level || !holder || holder->childCount() == 0) {
        gameObject().SetActive(false);
        return;
    }
    const int price = GameParametersController::Instance().GetGemNumbersToUnlockHintSpot(_level->levelNumber);
    // The index counts children, not spots: if child 1 has no HintSpotController, child 2 still
    // gets index 2. Reordering the children therefore changes which saved key belongs to which
    // spot.
    for (int k = 0; k < holder->childCount() && k < kMaxHintSpots; ++k) {
        GameObject& spotObject = holder->GetChild(k);
        auto* spot = spotObject.GetComponent<HintSpotController>();
        if (!spot) continue;
        spot->gemNeeded = price;
        spot->indexInHintArray = k;
        spot->LevelNumber = _level->levelNumber;
        // Has to follow the assignments above: without an index and a level, Unlocked answers
        // false.
        if (spot->Unlocked()) spotObject.SetActive(false);
    }
}

void HintController::ShowHintPanel() {
    if (!_level) return;
    EventHandler::Instance().logEvent(
        AnalyticsEvents::OpenHintPanel(_level->levelNumber, GemController::Instance().GetGemNumbers()));
    if (hintPanel) hintPanel->SetActive(true);
}

}  // namespace lumeko
