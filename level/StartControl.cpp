#include "level/StartControl.h"

#include <cmath>

#include "core/MenuMusic.h"
#include "core/PlayerStatus.h"
#include "level/SelectElement.h"
#include "platform/engine/Time.h"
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

void StartControl::Update() {
    if (pointOutLeft_ > 0) {
        pointOutLeft_ -= Time::deltaTime();
        // The palette has its own glow for the slot it fills: it takes over once it opens.
        const bool paletteOpen = gameControl && gameControl->selectElement && gameControl->selectElement->isActive();
        if (pointOutLeft_ <= 0 || paletteOpen) {
            pointOutLeft_ = 0;
            PointOut(-1);
        } else {
            PointOut(0.5f + 0.5f * std::sin(pointOutLeft_ * 2 * 3.14159265f / 0.8f));
        }
    }
    if (!playing_ || faded_ || !gameControl || !gameControl->_LevelEnded()) return;
    faded_ = true;
    if (auto* image = GetComponent<Image>()) image->SetColor({1, 1, 1, 0.3f});
}

bool StartControl::Resting() const {
    return pointOutLeft_ <= 0 && (!playing_ || faded_ || !gameControl || !gameControl->_LevelEnded());
}

// glow below 0: the slots go back to how their state draws them.
void StartControl::PointOut(float glow) {
    for (const Ref<ButtonAddController>& slot : pointedOut_) {
        if (!slot) continue;
        if (glow < 0 || slot->isElementPlaced())
            slot->UnmarkServed();
        else
            slot->MarkServed(glow);
    }
    if (glow < 0) pointedOut_.clear();
}

void StartControl::OnDestroy() {
    if (gameControl) gameControl->gameEnded.Remove(this, &StartControl::GameControl_gameEnded);
    PlayingModeAudioStop();
}

void StartControl::play() {
    if (!gameControl) return;
    if (playing_) {
        gameControl->StopAttempt();
        return;
    }
    int errorCode = -1;
    if (gameControl->CanStart(errorCode)) {
        playing_ = true;
        Physics2D::SetGravity(kPlayGravity);
        PlayMode::SetInPlayMode(true);
        if (label) label->text = kStopLabel;
        if (auto* image = GetComponent<Image>()) {
            if (stopSprite)
                image->sprite = stopSprite;
            else
                image->SetColor({1, 1, 1, 0.3f});
        }
        gameControl->GameStarted();
        PlayingModeAudioPlay();
    } else if (errorCode == 1) {
        ShowGameAlert(GameControl::kChooseObjectMessage);
        PointOut(-1);
        for (ButtonAddController* slot : gameControl->EmptyNecessarySlots()) pointedOut_.emplace_back(slot);
        pointOutLeft_ = kPointOutSeconds;
    }
}

// The menu music belongs to the home scene's music player, above the levels: it is reached through the
// hook in core, which does nothing until a music player has installed itself.
void StartControl::PlayingModeAudioPlay() {
    if (!PlayerStatus::Instance().sfx()) return;
    if (audioSource) audioSource->Play();
    MenuMusic::Stop();
}

void StartControl::PlayingModeAudioStop() {
    if (!PlayerStatus::Exists() || !PlayerStatus::Instance().sfx()) return;
    if (audioSource) audioSource->Stop();
    MenuMusic::Play();
}

void StartControl::GameControl_gameEnded(Object*, EventArgs) { PlayingModeAudioStop(); }

}  // namespace lumeko
