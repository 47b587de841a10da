/*
 * Keeps the gem and star counters in step with the services and runs the timed celebrations. Each
 * counter writes the current value when it starts, then listens for changes until it is destroyed.
 * The end-of-chapter panel picks its words from the state of the following chapter, then closes
 * itself through delayed calls. Optional parts are tested before use, and the effects here play
 * their sounds only while the player's sound setting is on.
 */
#include "ui/Counters.h"

#include "core/PlayerStatus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"

namespace lumeko {

// ---- TotalGems ----

void TotalGems::Start() {
    GemController& wallet = GemController::Instance();
    ChangeGemsText(wallet.GetGemNumbers());
    wallet.GemsUsed.Add(this, &TotalGems::Instance_GemsUsed);
    wallet.GemsEarned.Add(this, &TotalGems::Instance_GemsEarned);
    subscribed_ = true;
    if (showReceiveAnimationonDiplay) Invoke("ShowReceiveAnimationonDiplay", 0.5f);
}

void TotalGems::OnBecameVisible() {
    if (showReceiveAnimationonDiplay) ShowReceiveAnimationonDiplay();
}

void TotalGems::OnDestroy() {
    // A counter destroyed before its Start never subscribed, and at shutdown the wallet may
    // already be gone; in both cases there is nothing to remove.
    if (!subscribed_ || !GemController::Exists()) return;
    GemController& wallet = GemController::Instance();
    wallet.GemsUsed.Remove(this, &TotalGems::Instance_GemsUsed);
    wallet.GemsEarned.Remove(this, &TotalGems::Instance_GemsEarned);
}

void TotalGems::ShowReceiveAnimationonDiplay() {
    // Plays the gain animation with the unchanged balance, so nothing is earned here and there is
    // no sender to pass.
    Instance_GemsEarned(nullptr, GemController::Instance().GetGemNumbers());
}

void TotalGems::Instance_GemsEarned(Object*, int balance) {
    SetAnimatorBool("receiveGem", true);
    ChangeGemsText(balance);
}

void TotalGems::Instance_GemsUsed(Object*, int balance) {
    SetAnimatorBool("useGem", true);
    ChangeGemsText(balance);
}

void TotalGems::resetTrigger() {
    // Both flags are cleared because the call does not say which animation ended.
    SetAnimatorBool("useGem", false);
    SetAnimatorBool("receiveGem", false);
}

void TotalGems::SetAnimatorBool(const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void TotalGems::ChangeGemsText(int numbers) {
    // The counter must never take its screen down with it: a missing label is a log line.
    if (!gemsText) {
        Log::Info("gem counter: the text widget is gone");
        return;
    }
    gemsText->text = std::to_string(numbers);
}

// ---- TotalStars ----

void TotalStars::Start() {
    ChangeStarsText();
    LevelChapterController::Instance().starsChanged.Add(this, &TotalStars::Instance_starsChanged);
    subscribed_ = true;
}

void TotalStars::OnDestroy() {
    // Exists is asked before Instance, so a counter that outlives the catalogue does not reach for
    // it.
    if (subscribed_ && LevelChapterController::Exists())
        LevelChapterController::Instance().starsChanged.Remove(this, &TotalStars::Instance_starsChanged);
}

void TotalStars::Instance_starsChanged(Object*, int) { ChangeStarsText(); }

void TotalStars::ChangeStarsText() {
    if (!starsText) {
        Log::Info("star counter: the text widget is gone");
        return;
    }
    LevelChapterController& catalogue = LevelChapterController::Instance();
    catalogue.GetChaptersArray();  // the total is known once the catalogue is built
    starsText->text = std::to_string(catalogue.stars());
}

// ---- GemLoseAnimation ----

void GemLoseAnimation::OnEnable() {
    if (auto* animation = GetComponent<Animation>()) animation->Play();
    if (auto* audio = GetComponent<AudioSource>(); audio && PlayerStatus::Instance().sfx()) audio->Play();
}

void GemLoseAnimation::CloseAnimation() { gameObject().SetActive(false); }

// ---- EndOfChapter ----

std::string EndOfChapter::Congratulation(int chapterNumber, NextChapter next) {
    std::string words =
        "Congratulations! You've  completed chapter " + std::to_string(chapterNumber) + " successfully.\n";
    switch (next) {
        case NextChapter::Open:
            return words + "Now you can start the next chapter.";
        case NextChapter::Locked:
            // The player has completed chapterNumber, so the one to unlock is the next: after
            // chapter 2 the text names chapter 3.
            return words + "Unlock chapter " + std::to_string(chapterNumber + 1) +
                   " on the home screen, with gems or a video, to go on.";
        case NextChapter::ComingSoon:
            break;
    }
    return words + "More chapters are coming soon.";
}

EndOfChapter::NextChapter EndOfChapter::After(int chapterNumber) {
    const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
    // Chapters are numbered from 1 and indexed from 0, so a chapter's number is already the index
    // of the one after it. In a catalogue of 3, chapter 1 leads to index 1, while chapter 3 gives
    // index 3, which is past the end and counts as coming soon.
    const auto next = static_cast<size_t>(chapterNumber);  // the next chapter's index
    if (chapterNumber < 1 || next >= chapters.size() || !chapters[next] || chapters[next]->isComingSoon)
        return NextChapter::ComingSoon;
    return chapters[next]->isUnlocked ? NextChapter::Open : NextChapter::Locked;
}

void EndOfChapter::Start() {
    const LevelRef& level = PlayerStatus::Instance().currentLevel();
    // Without a current level the chapter is 0, which After answers with ComingSoon.
    const int chapter = level ? level->chapterNumber : 0;
    if (text) text->text = Congratulation(chapter, After(chapter));
    Invoke(&EndOfChapter::Close, kShownSeconds);
}

void EndOfChapter::ShowFireWork(GameObject* firework) {
    if (firework) firework->SetActive(true);
    if (audioSource && PlayerStatus::Instance().sfx()) {
        audioSource->Play();
        // The sound is cut after a fixed time, whatever the length of its clip.
        Invoke(&EndOfChapter::StopFireworkAudio, kFireworkSoundSeconds);
    }
}

void EndOfChapter::StopFireworkAudio() {
    if (audioSource) audioSource->Stop();
}

void EndOfChapter::Close() {
    if (animation) animation->Play();
    // The delay leaves the exit animation 0.2 seconds to be seen; a longer clip would be cut off.
    // Together with the 5 seconds before Close, the panel lives about 5.2 seconds.
    GameObject::Destroy(gameObject(), kExitSeconds);
}

// ---- Firework ----

void Firework::Start() { Invoke(&Firework::PlayFirework, Random::Range(0.f, kMaxDelaySeconds)); }

void Firework::PlayFirework() {
    // Full white at full opacity shows the picture in its own colours, just as the animator takes
    // over.
    if (image) image->SetColor({1, 1, 1, 1});
    if (animator) animator->SetEnabled(true);
}

}  // namespace lumeko
