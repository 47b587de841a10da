/*
 * Moves currentTime towards one end of its range each frame, mirrors it in the fill and raises
 * progressTimeEnded on arrival, which the bar itself handles by hiding closeOnTimeEnded. The
 * doubling offer runs beside this: ViewVideo hands the purchase to the offer, whose callback leads
 * to DoubleTheReward.
 */
#include "level/ProgressBar.h"

#include <algorithm>

#include "core/PlayerStatus.h"
#include "level/LevelEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "progress/GemController.h"
#include "services/AnalyticsEvents.h"

namespace lumeko {

void ProgressBar::OnEnable() {
    progressTimeEnded.Add(this, &ProgressBar::OnTimeEnded);
    // A value within range is kept, so a bar enabled again goes on from where it stood, and one
    // that had ended stays ended. With maximumTime 3, 1.2 stays, while -1 becomes 3 on a
    // decreasing bar and 0 on an increasing one.
    if (currentTime < 0 || currentTime > maximumTime)
        currentTime = progressBarType == ProgressBarType::decreasing ? maximumTime : 0;
}

void ProgressBar::OnDisable() {
    // Enabled again, the bar subscribes again: one handler at a time.
    progressTimeEnded.Remove(this, &ProgressBar::OnTimeEnded);
}

void ProgressBar::SetFill() {
    if (burning && maximumTime > 0) burning->SetAnchorMax({currentTime / maximumTime, burning->anchorMax().y});
}

void ProgressBar::Update() {
    // The offer waits while a panel covers it (the end of a chapter's congratulation).
    if (gameControl && gameControl->endOfChapterPanel && gameControl->endOfChapterPanel->activeInHierarchy()) return;
    const float dt = Time::deltaTime();
    if (progressBarType == ProgressBarType::decreasing) {
        // The exact comparison is sound because std::max lands on exactly 0; this return is what
        // keeps the event from being raised again on later frames.
        if (currentTime == 0) return;
        currentTime = std::max(0.f, currentTime - dt);
        SetFill();
        if (currentTime == 0) progressTimeEnded.Raise(this, 0.f);
    } else {
        if (currentTime == maximumTime) return;
        currentTime = std::min(maximumTime, currentTime + dt);
        SetFill();
        if (currentTime == maximumTime) progressTimeEnded.Raise(this, currentTime);
    }
}

// Must match the early returns in Update, or a bar could rest before it has raised its event.
bool ProgressBar::Resting() const {
    return progressBarType == ProgressBarType::decreasing ? currentTime == 0 : currentTime == maximumTime;
}

void ProgressBar::OnTimeEnded(Object*, float) {
    if (closeOnTimeEnded) closeOnTimeEnded->SetActive(false);
}

void ProgressBar::ViewVideo() {
    const Level* current = PlayerStatus::Instance().currentLevel().get();
    const int gameGems = gameControl ? gameControl->earned() : 0;
    AnalyticsEvent purchase = AnalyticsEvents::TryToDoubleEarnedGems(current ? current->LevelName : "", gameGems,
                                                                     GemController::Instance().GetGemNumbers());
    offer_.PayWithVideo(WithLevelOrNone(std::move(purchase), current));
}

void ProgressBar::DoubleTheReward() {
    if (!gameControl) return;
    const int earned = gameControl->earned();
    // Adds one more share equal to the earned gems, while the text shows both: for 5 earned, 5 are
    // added and 10 is shown.
    if (earned > 0) GemController::Instance().EarnGems(earned);
    if (gameControl->gameoverEarnedText) gameControl->gameoverEarnedText->text = std::to_string(2 * earned);
    if (DoubleAnimation) DoubleAnimation->SetBool("animate", true);
}

// The offer's callback captures this bar by pointer, so the offer must not outlive it.
void ProgressBar::OnDestroy() { offer_.Drop(); }

}  // namespace lumeko
