// How the online services tell the player something (no loaded video): the game's alert, a copy of
// "Prefabs/Alert" under the scene object "Canvas" with its AlertDialog's text set.
//
// The alert belongs to the menus above this library, so it is reached by name through the type registry;
// the program may install its own presenter instead. Without a canvas or the template the message goes to
// the log. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace lumeko {

using AlertPresenter = std::function<void(const std::string& message)>;

/// Replaces how alerts are shown (nullptr: back to the alert template).
void SetServiceAlertPresenter(AlertPresenter presenter);
void ShowServiceAlert(const std::string& message);

}  // namespace lumeko
