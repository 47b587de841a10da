// HintSpotController: one cover over a part of a level's hint. The player uncovers it for gems or by
// watching a video; an uncovered spot is saved at once (secure "HintSpotUnlocked" + level + index) and stays
// uncovered in every later run. A spot whose index or level was never set reads as covered, ignores writes
// and refuses payment: an unlock it could not save would take the player's gems for nothing.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"
#include "progress/PaidOffer.h"

namespace lumeko {

class HintSpotController : public Component {
public:
    int indexInHintArray = -1;
    int LevelNumber = -1;
    int gemNeeded = 2;
    Ref<Text> GemText;  ///< the price caption; its text comes with the scene

    static constexpr const char* kSavedKey = "HintSpotUnlocked";
    static constexpr const char* kUnlockedMessage = "Unlocked!";

    /// The saved key of a spot: the prefix, the level number and the index, joined without a separator.
    static std::string SavedKey(int levelNumber, int indexInHintArray);

    bool Unlocked() const;
    void UnlockWithGem();
    void UnlockWithVideo();

protected:
    void OnDestroy() override;

private:
    bool Identified() const { return indexInHintArray != -1 && LevelNumber != -1; }
    void SetUnlocked(bool value);
    void UnlockTheHintSpot();
    void KillDialog();

    Ref<Object> dialog;  // the alert shown after an unlock
    PaidOffer offer_{[this] { UnlockTheHintSpot(); }};
};

}  // namespace lumeko
