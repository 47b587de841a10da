#include "progress/ProgressTypes.h"

#include "core/PlayerStatus.h"
#include "progress/GameParametersController.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"

namespace lumeko {

void RegisterProgressTypes() {
    auto& r = TypeRegistry::Global();
    r.Add<PlayerStatus>("PlayerStatus");
    r.Add<LevelChapterController>("LevelChapterController");
    r.Add<GemController>("GemController");
    r.Add<GameParametersController>("GameParametersController");
    r.Add<PlayController>("PlayController").Method("GoHome", &PlayController::GoHome);
}

}  // namespace lumeko
