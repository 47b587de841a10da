// How the online services tell the player something (no loaded video): the game's alert. The alert belongs
// to the menus, which build on this library, so the program hands it in (SetServiceAlertPresenter with
// ShowAlert); until it does, the message only goes to the log. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace lumeko {

using AlertPresenter = std::function<void(const std::string& message)>;

/// Sets how alerts are shown (nullptr: to the log only).
void SetServiceAlertPresenter(AlertPresenter presenter);
void ShowServiceAlert(const std::string& message);

}  // namespace lumeko
