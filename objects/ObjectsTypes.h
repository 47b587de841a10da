// Registers the level objects' component types (scene data, templates, animation events, the dump).
#pragma once

namespace lumeko {
void RegisterObjectsTypes();
}
