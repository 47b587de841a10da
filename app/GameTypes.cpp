#include "app/GameTypes.h"

#include "platform/engine/Builtins.h"

namespace lumeko {

void RegisterAllTypes() { RegisterEngineTypes(); }

}  // namespace lumeko
