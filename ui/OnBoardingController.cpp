/*
 * Shows a section's tutorial pages one at a time and remembers in the settings store that it was
 * shown. Start leads through ShowIfFirstTime to ShowTutor, which sets the section and page index
 * that paging and CloseCurrent then work on.
 */
#include "ui/OnBoardingController.h"

#include "core/PlayerStatus.h"
#include "platform/engine/GameObject.h"
#include "platform/store/SettingsStore.h"

namespace lumeko {

namespace {
void SetShown(const Ref<GameObject>& page, bool shown) {
    if (page) page->SetActive(shown);
}
}  // namespace

std::string OnBoardingController::TutorKey(int tutorSection) {
    std::string key = "TutorSection_" + std::to_string(tutorSection);
    // Section 2 on level 5 gives "TutorSection_2_5"; with no current level the key ends in the
    // bare underscore.
    if (tutorSection == 0) return key;
    const LevelRef& level = PlayerStatus::Instance().currentLevel();
    return key + "_" + (level ? std::to_string(level->levelNumber) : std::string());
}

void OnBoardingController::Start() {
    if (section < 0) return;
    currentTutorSection = section;
    ShowIfFirstTime(section);
}

void OnBoardingController::ShowIfFirstTime(int tutorSection) {
    SettingsStore& store = SettingsStore::Main();
    std::string key = TutorKey(tutorSection);
    if (store.HasKey(key) && store.GetInt(key) == 1) {
        // Pages may have been left active in the scene, so a repeat visit hides them.
        CloseAll();
        return;
    }
    // Seen from the moment it first shows, even if the game ends during it.
    store.SetInt(key, 1);
    store.Flush();
    ShowTutor(tutorSection);
}

const std::vector<Ref<GameObject>>* OnBoardingController::GetTutorSection(int tutorSection) {
    switch (tutorSection) {
        case 0:
            return &homePageTutors;
        case 1:
            return &level1Tutors;
        case 2:
            return &levelTutors;
        default:
            // This lookup also changes state, so a caller that sets the current section must do so
            // before calling it.
            currentTutorSection = 0;
            return nullptr;
    }
}

void OnBoardingController::ShowTutor(int tutorSection) {
    currentTutorSection = tutorSection;
    CurrentTutor = 0;
    SetShown(tutorContainer, true);
    const auto* pages = GetTutorSection(tutorSection);
    if (pages && !pages->empty()) SetShown(pages->front(), true);
}

void OnBoardingController::Page(int step) {
    const auto* pages = GetTutorSection(currentTutorSection);
    // A section without pages has nothing to turn to.
    if (!pages || pages->empty()) return;
    int n = static_cast<int>(pages->size());
    // The index may not fit this section's page count, so it is brought into range before it is
    // used.
    if (CurrentTutor < 0 || CurrentTutor >= n) CurrentTutor = 0;
    SetShown((*pages)[static_cast<size_t>(CurrentTutor)], false);
    // Adding n keeps the left side of % from going negative: with 3 pages, Prev from page 0 gives
    // (0 - 1 + 3) % 3 = 2.
    CurrentTutor = (CurrentTutor + step + n) % n;
    SetShown((*pages)[static_cast<size_t>(CurrentTutor)], true);
}

void OnBoardingController::Next() { Page(1); }
void OnBoardingController::Prev() { Page(-1); }

void OnBoardingController::CloseCurrent() {
    if (const auto* pages = GetTutorSection(currentTutorSection)) CloseAllInArray(*pages);
    SetShown(tutorContainer, false);
}

void OnBoardingController::CloseAll() {
    CloseAllInArray(homePageTutors);
    CloseAllInArray(level1Tutors);
    SetShown(tutorContainer, false);
}

void OnBoardingController::CloseAllInArray(const std::vector<Ref<GameObject>>& gobjArray) {
    for (const auto& page : gobjArray) SetShown(page, false);
}

}  // namespace lumeko
