/*
 * Enters the progress components in the global type registry under fixed names, some with the
 * fields and methods that are to be reachable by name. It hands over types and member pointers,
 * not instances.
 */
#include "progress/ProgressTypes.h"

#include "core/PlayerStatus.h"
#include "progress/GameParametersController.h"
#include "progress/GemController.h"
#include "progress/HintController.h"
#include "progress/HintSpotController.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"

namespace lumeko {

void RegisterProgressTypes() {
    auto& r = TypeRegistry::Global();
    r.Add<PlayerStatus>("PlayerStatus");
    r.Add<LevelChapterController>("LevelChapterController");
    r.Add<GemController>("GemController");
    r.Add<GameParametersController>("GameParametersController");
    // PlayLevel schedules GoHome through Invoke, a delayed call made by name, so this entry has to
    // stay in step with the method.
    r.Add<PlayController>("PlayController").Method("GoHome", &PlayController::GoHome);
    r.Add<HintController>("HintController")
        .Field("hintPanel", &HintController::hintPanel)
        .Field("hintSpotsHolder", &HintController::hintSpotsHolder)
        .Method("ShowHintPanel", &HintController::ShowHintPanel);
    r.Add<HintSpotController>("HintSpotController")
        .Field("indexInHintArray", &HintSpotController::indexInHintArray)
        .Field("LevelNumber", &HintSpotController::LevelNumber)
        .Field("gemNeeded", &HintSpotController::gemNeeded)
        .Field("GemText", &HintSpotController::GemText)
        .Method("UnlockWithGem", &HintSpotController::UnlockWithGem)
        .Method("UnlockWithVideo", &HintSpotController::UnlockWithVideo);
}

}  // namespace lumeko
