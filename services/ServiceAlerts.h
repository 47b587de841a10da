// How the online services tell the player something (no loaded video): the game's alert. The alert belongs
// to the menus, which build on this library, so the program hands it in (SetServiceAlertPresenter with
// ShowAlert); until it does, the message only goes to the log. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Object.h"

namespace lumeko {

using AlertPresenter = std::function<void(const std::string& message)>;

/// Sets how alerts are shown (nullptr: to the log only).
void SetServiceAlertPresenter(AlertPresenter presenter);
void ShowServiceAlert(const std::string& message);

/// The game's alert as the code below the menus (level play, hints) opens and closes it: the program hands
/// in these hooks with the menus' alert. Without them an alert goes to the presenter above and cannot be
/// closed.
struct GameAlertHooks {
    std::function<Object*(const std::string& message)> show;  ///< the alert shown, or nullptr
    std::function<void(Object* alert)> close;                 ///< starts closing an alert that show gave
    std::function<bool()> closeNewest;                        ///< closes the newest open alert; false: none
};
void SetGameAlertHooks(GameAlertHooks hooks);
/// Shows the alert; the alert (to close it later), or nullptr when it could not be shown or closed.
Object* ShowGameAlert(const std::string& message);
/// Starts closing an alert from ShowGameAlert; nothing for nullptr.
void CloseGameAlert(Object* alert);
/// Closes the newest open alert, if any: what the back key does first.
bool CloseNewestGameAlert();

}  // namespace lumeko
