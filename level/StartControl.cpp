#include "level/StartControl.h"

#include "core/PlayerStatus.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Graphic.h"
#include "services/ServiceAlerts.h"

namespace lumeko {

void StartControl::Start() {
    Physics2D::SetGravity(kPlacingGravity);
    PlayMode::SetInPlayMode(false);
    bindEndGame();
}

void StartControl::bindEndGame() {
    if (gameControl) gameControl->gameEnded.Add(this, &StartControl::GameControl_gameEnded);
}

void StartControl::OnDestroy() {
    if (gameControl) gameControl->gameEnded.Remove(this, &StartControl::GameControl_gameEnded);
    PlayingModeAudioStop();
}

void StartControl::play() {
    if (!gameControl) return;
    int errorCode = -1;
    if (gameControl->CanStart(errorCode)) {
        Physics2D::SetGravity(kPlayGravity);
        PlayMode::SetInPlayMode(true);
        if (auto* image = GetComponent<Image>()) image->SetColor({1, 1, 1, 0.3f});
        gameControl->GameStarted();
        PlayingModeAudioPlay();
    } else if (errorCode == 1) {
        ShowGameAlert(GameControl::kChooseObjectMessage);
    }
}

// The menu music belongs to the home scene's music player; it is paused and resumed around play once that
// player is in the build. Until then only the play-mode sound is switched.
void StartControl::PlayingModeAudioPlay() {
    if (!PlayerStatus::Instance().sfx()) return;
    if (audioSource) audioSource->Play();
}

void StartControl::PlayingModeAudioStop() {
    if (!PlayerStatus::Exists() || !PlayerStatus::Instance().sfx()) return;
    if (audioSource) audioSource->Stop();
}

void StartControl::GameControl_gameEnded(Object*, EventArgs) { PlayingModeAudioStop(); }

}  // namespace lumeko
