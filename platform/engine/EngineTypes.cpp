/*
 * Enters two component types in the global registry, each with one field bound by member pointer.
 */
#include "platform/engine/EngineTypes.h"

#include "platform/engine/Builtins.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

void RegisterEngineTypes() {
    auto& r = TypeRegistry::Global();
    // Renaming a C++ member leaves its quoted name unchanged.
    r.Add<Rotator>("Rotator").Field("degreesPerSecond", &Rotator::degreesPerSecond);
    r.Add<TimedDestroy>("TimedDestroy").Field("seconds", &TimedDestroy::seconds);
}

}  // namespace lumeko
