/*
 * Turns a release of Escape into one step back, and leaves even an open alert alone while no
 * controller is set.
 */
#include "level/LevelBackKey.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "services/ServiceAlerts.h"

namespace lumeko {

void LevelBackKey::Update() {
    if (!Input::GetKeyUp(KeyCode::Escape) || !gameControl) return;
    if (CloseNewestGameAlert()) return;
    gameControl->GoHome();
}

}  // namespace lumeko
