/*
 * Makes the component types known by calling one registration function after another, the
 * platform's modules before the game's. A module that gains a registration function of its own
 * needs its header and its call added here.
 */
#include "app/GameTypes.h"

#include "level/LevelTypes.h"
#include "objects/ObjectsTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/application/ApplicationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/engine/Builtins.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressTypes.h"
#include "services/GameServicesTypes.h"
#include "ui/GameUiTypes.h"

namespace lumeko {

void RegisterAllTypes() {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterApplicationTypes();
    RegisterUiTypes();  // the render types too
    RegisterGameServicesTypes();
    RegisterProgressTypes();
    RegisterGameUiTypes();
    RegisterObjectsTypes();
    RegisterLevelTypes();
}

}  // namespace lumeko
