// Registers the level-play component types (scene data, delayed calls by name and the scene dump).
#pragma once

namespace lumeko {
void RegisterLevelTypes();
}
