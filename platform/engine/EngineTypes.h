#pragma once

namespace lumeko {

/// Registers the engine's own component types (Rotator, TimedDestroy). Safe to call more than once.
void RegisterEngineTypes();

}  // namespace lumeko
