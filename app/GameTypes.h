// Registers every component type the game's content may name: the engine's, the platform's and the game's.
#pragma once

namespace lumeko {
void RegisterAllTypes();
}
