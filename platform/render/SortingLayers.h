// The named sorting layers, back to front. World renderers are drawn by layer, then by order in layer, then
// in hierarchy order. A name that is not in the list sorts as "Default" (and is logged once).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeko {

class GameObject;

namespace SortingLayers {
/// Back to front. The default list is "Background", "Default", "Foreground", "Effects".
void Set(std::vector<std::string> names);
const std::vector<std::string>& Names();
/// The position of a layer in the list. An unknown name is logged once, naming `who` (the object that uses
/// it) and the nearest layer name.
int IndexOf(std::string_view name, const GameObject* who = nullptr);
}  // namespace SortingLayers

}  // namespace lumeko
