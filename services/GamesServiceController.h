// GamesServiceController: a scene component that signs the player in to the games service when its scene
// starts (and creates the achievements service), and opens the service's achievements screen from a
// button. The sign-in answers on the main thread; a success also tells the attribution service ("af_login").
#pragma once

#include "platform/engine/Component.h"

namespace lumeko {

class GamesServiceController : public Component {
public:
    /// Starts the games service and the sign-in.
    void AuthenticateUser();
    /// Opens the achievements screen when the player is signed in; otherwise does nothing. Bound to a button.
    void ShowAchievements();

protected:
    void Start() override;
};

}  // namespace lumeko
