#include "level/LevelTypes.h"

#include "level/TapHandler.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

void RegisterLevelTypes() {
    auto& r = TypeRegistry::Global();
    r.Add<TapHandler>("TapHandler")
        .Field("tapBlocked", &TapHandler::tapBlocked)
        .Field("tapTimeThreshold", &TapHandler::tapTimeThreshold)
        .Method("ResetTapHandler", &TapHandler::ResetTapHandler);
}

}  // namespace lumeko
