// Registers the menus' component types (scene data, templates, animation events and buttons by name).
#pragma once

namespace lumeko {
void RegisterGameUiTypes();
}
