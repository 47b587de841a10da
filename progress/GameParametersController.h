// GameParametersController: the fixed prices of what gems buy, and the level controller's wait before the
// results screen. No state.
#pragma once

#include "core/Singleton.h"

namespace lumeko {

class GameParametersController : public Singleton<GameParametersController> {
public:
    int GetGemNumbersToUnlockChapter() const { return 10; }
    int GetGemNumbersToSkipLevels(int /*LevelNumber*/) const { return 10; }
    int GetGemNumbersToGetCoins(int /*CoinNumbers*/) const { return 10; }
    int GetGemNumbersToUnlockHintSpot(int /*levelNumber*/) const { return 3; }
    float GetShowGameOverDelay() const { return 2.0f; }
};

}  // namespace lumeko
