// The named sorting layers, back to front. World renderers are drawn by layer, then by order in layer, then
// in hierarchy order. A name that is not in the list sorts as "Default" (and is logged once).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeko {

namespace SortingLayers {
/// Back to front. The default list is "Background", "Default", "Foreground", "Effects".
void Set(std::vector<std::string> names);
const std::vector<std::string>& Names();
/// The position of a layer in the list.
int IndexOf(std::string_view name);
}  // namespace SortingLayers

}  // namespace lumeko
