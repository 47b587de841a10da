#include "ui/Navigation.h"

#include <cstdio>

#include "core/PlayerStatus.h"
#include "level/TapHandler.h"
#include "platform/application/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"
#include "ui/ResourcesExtensions.h"

namespace lumeko {

namespace {
std::string Seconds(double t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", t);
    return buffer;
}
}  // namespace

GameObject* ShowBackNotice() {
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* prefab = canvas ? ResourcesExtensions::GetPrefabByName("Notice", "Prefabs/") : nullptr;
    if (!prefab) return nullptr;
    if (GameObject* old = canvas->FindChild(DoubleBack::kNoticeName)) {
        old->SetActive(false);
        GameObject::Destroy(old);
    }
    GameObject& notice = GameObject::Instantiate(*prefab, canvas, false);
    notice.SetName(DoubleBack::kNoticeName);
    if (auto* text = notice.GetComponentInChildren<Text>()) text->text = DoubleBack::kNotice;
    // The notice fades out by itself; it leaves the scene a little after.
    GameObject::Destroy(&notice, 2.0f);
    return &notice;
}

bool DoubleBack::Release(double now) {
    Log::Info("back " + Seconds(now) + " " + Seconds(last_back));
    // The scene's start counts as a first press: a player pressing back to get out keeps going, so one press
    // within a second of a scene's start completes the pair (Home just reached from a level opens the exit
    // dialog at once) instead of asking for two more.
    bool isDouble = now < last_back + kWindowSeconds;
    // Stored after a double as well, so a third quick release counts as another double.
    last_back = now;
    return isDouble;
}

void DoubleBack::Reset() {
    // Four seconds back is well outside the one-second window, so the next release cannot form a
    // pair with the earlier one.
    last_back -= kResetSeconds;
    Log::Info("reset_last_back");
}

// ---- back_with_back_button ----

void back_with_back_button::Start() { back_.Begin(Time::timeAsDouble()); }

void back_with_back_button::Update() {
    if (!Input::GetKeyUp(KeyCode::Escape)) return;
    if (!back_.Release(Time::timeAsDouble())) {
        ShowBackNotice();
        return;
    }
    const LevelRef& level = PlayerStatus::Instance().currentLevel();
    EventHandler::Instance().logEvent(
        AnalyticsEvents::PlayLevelCauseGoHome(level.get(), GoHomeCause::DoubleBackTrigger));
    PlayController::Instance().GoHome();
}

// ---- exit_with_back_button ----

void exit_with_back_button::Start() { back_.Begin(Time::timeAsDouble()); }

void exit_with_back_button::Update() {
    if (!Input::GetKeyUp(KeyCode::Escape)) return;
    if (!back_.Release(Time::timeAsDouble())) {
        // While the exit dialog is open it says all there is to say.
        if (!exitDialog || !exitDialog->activeInHierarchy()) ShowBackNotice();
        return;
    }
    if (exitDialog) exitDialog->SetActive(true);
}

// ---- buttons ----

void exit_button::exit() {
    GameObject* button = &gameObject();
    GameObject* dialog = button->parent() ? button->parent()->parent() : nullptr;
    if (dialog) dialog->SetActive(false);
    Application::Quit();
    Application::MoveTaskToBack();
}

void ExitButton::exit() { Application::Quit(); }

void RetryButton::retry() { SceneManager::LoadScene(kPracticeScene); }

void TapHandlerHomeController::Start() { TapHandler::Instance().ResetTapHandler(); }

void HandClicked::OnClick(int step) {
    if (step != 1) return;
    const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
    // An empty catalogue, a missing first chapter or a chapter without levels makes the click do
    // nothing.
    if (chapters.empty() || !chapters[0] || chapters[0]->levelsArray.empty()) return;
    PlayController::Instance().PlayLevel(chapters[0]->levelsArray[0]);
}

}  // namespace lumeko
