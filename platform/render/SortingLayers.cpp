/*
 * Keeps one global list of layer names, where a name's position is its drawing depth. Set replaces
 * the whole list, so an index obtained earlier may then mean another layer; RenderSystem looks its
 * indices up afresh each frame.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "platform/engine/ContentHints.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace lumeko {

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> names{"Background", "Default", "Foreground", "Effects"};
    return names;
}
}  // namespace

namespace SortingLayers {
void Set(std::vector<std::string> names) { List() = std::move(names); }
const std::vector<std::string>& Names() { return List(); }
int IndexOf(std::string_view name, const GameObject* who) {
    const auto& names = List();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    // Lives for the whole run, so a renderer that asks every frame logs its bad name once, even
    // after Set changes the list.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::Error((who ? who->Path() + ": " : std::string()) + "no sorting layer \"" + std::string(name) + "\"" +
                   DidYouMean(name, names) + ": drawn as \"Default\"");
    // With the default list an unknown name gives 1, the place of "Default"; a list without
    // "Default" gives 0, the backmost layer.
    auto def = std::find(names.begin(), names.end(), "Default");
    return def != names.end() ? static_cast<int>(def - names.begin()) : 0;
}
}  // namespace SortingLayers

}  // namespace lumeko
