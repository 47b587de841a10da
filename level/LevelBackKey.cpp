#include "level/LevelBackKey.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "ui/AlertDialog.h"

namespace lumeko {

void LevelBackKey::Update() {
    if (!Input::GetKeyUp(KeyCode::Escape) || !gameControl) return;
    if (GameObject* canvas = GameObject::Find("Canvas")) {
        auto alerts = canvas->GetComponentsInChildren<AlertDialog>();
        if (!alerts.empty()) {
            alerts.back()->CloseDialog();
            return;
        }
    }
    gameControl->GoHome();
}

}  // namespace lumeko
