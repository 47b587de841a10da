/*
 * Sells the uncovering of one hint spot and keeps the result in the secure store, as one flag per
 * level and index. Both ways of paying end in UnlockTheHintSpot, the action given to offer_, which
 * runs inside the offer's store transaction, so that spent gems and the flag are saved together.
 * Reads, writes and sales are refused until both the index and the level number are set.
 */
#include "progress/HintSpotController.h"

#include "core/PlayerStatus.h"
#include "core/SavedText.h"
#include "core/SecurePrefs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "progress/GemController.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceAlerts.h"

namespace lumeko {

// Level 12 with index 3 gives "HintSpotUnlocked123": the last digit is the index, which holds only
// while indexes stay within 0 to 9.
std::string HintSpotController::SavedKey(int levelNumber, int indexInHintArray) {
    return kSavedKey + std::to_string(levelNumber) + std::to_string(indexInHintArray);
}

bool HintSpotController::Unlocked() const {
    if (!Identified()) return false;
    const std::string pass = PlayerStatus::Instance().GetSecurePrefsPass();
    return IsFlagSet(SecurePrefs::GetString(SavedKey(LevelNumber, indexInHintArray), "0", pass));
}

void HintSpotController::SetUnlocked(bool value) {
    if (!Identified()) return;
    SecurePrefs::SetString(SavedKey(LevelNumber, indexInHintArray), FlagText(value),
                           PlayerStatus::Instance().GetSecurePrefsPass());
}

void HintSpotController::UnlockWithGem() {
    if (!Identified()) {
        Log::Error("hint spot \"" + name() + "\" has no index or level: not sold");
        return;
    }
    // The offer calls the lambda with the balance before the spend, and does so even when that
    // balance is too short to pay.
    offer_.PayWithGems(gemNeeded, [this](int gems) {
        return AnalyticsEvents::TryToUnlockHintSpot(indexInHintArray, LevelNumber, PayBy::Gem, gemNeeded, gems);
    });
}

void HintSpotController::UnlockWithVideo() {
    if (!Identified()) {
        Log::Error("hint spot \"" + name() + "\" has no index or level: not sold");
        return;
    }
    const int gems = GemController::Instance().GetGemNumbers();
    offer_.PayWithVideo(
        AnalyticsEvents::TryToUnlockHintSpot(indexInHintArray, LevelNumber, PayBy::Video, gemNeeded, gems));
}

void HintSpotController::UnlockTheHintSpot() {
    SetUnlocked(true);
    gameObject().SetActive(false);
    EventHandler::Instance().logEvent(AnalyticsEvents::UnlockHintSpot(indexInHintArray, LevelNumber));
    dialog.Reset(ShowGameAlert(kUnlockedMessage));
    Invoke(&HintSpotController::KillDialog, 1);
}

void HintSpotController::KillDialog() {
    // The player may have closed the alert already; then there is nothing left to close.
    if (dialog) CloseGameAlert(dialog.Get());
}

// The offer's action captures this component, so an awaited video answer must be forgotten before
// the component goes.
void HintSpotController::OnDestroy() { offer_.Drop(); }

}  // namespace lumeko
