/*
 * Fills the banner's three level numbers and the level name on the results panel, then gets the
 * banner out of the way. Awake only schedules Show, which reads the controller's level, hides the
 * neighbours that have nothing to name, writes the texts and either drops the banner or starts its
 * animation. From then on shown_ lets Update listen for a touch.
 */
#include "level/LevelName.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "progress/LevelChapterController.h"

namespace lumeko {

void LevelName::Awake() { Invoke(&LevelName::Show, kShowDelay); }

void LevelName::Show() {
    const Level* l = gameControl ? gameControl->_level().get() : nullptr;
    if (l && l->levelNumber == 1 && PrevLevelName)
        if (GameObject* holder = PrevLevelName->gameObject().parent()) holder->SetActive(false);
    // After the last level released there is no next one to name: its chapter is only announced.
    if (l && nextLevelName && !HasPlayableNext(*l))
        if (GameObject* holder = nextLevelName->gameObject().parent()) holder->SetActive(false);
    auto number = [l](int offset) { return l ? std::to_string(l->levelNumber + offset) : std::string(); };
    if (PrevLevelName) PrevLevelName->text = number(-1);
    if (levelName) levelName->text = number(0);
    if (nextLevelName) nextLevelName->text = number(1);
    if (gameoverLevelName) gameoverLevelName->text = l ? l->LevelName : "";
    // Tested after the texts are written, because the results panel needs the level's name on a
    // retry too.
    if (gameControl && gameControl->isRetry()) {
        RemoveBanner();
        return;
    }
    shown_ = true;
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("play", true);
}

bool LevelName::HasPlayableNext(const Level& level) {
    LevelChapterController& catalogue = LevelChapterController::Instance();
    const LevelRef next = catalogue.GetNextLevel(level.chapterNumber, level.indexInChapterLevels);
    if (!next) return false;
    const auto& chapters = catalogue.GetChaptersArray();
    // Chapter numbers count from 1, so chapter 3 is entry 2. A chapter number of 0 would wrap to a
    // huge index and fail the bounds test below.
    const auto index = static_cast<size_t>(next->chapterNumber - 1);
    return index < chapters.size() && chapters[index] && !chapters[index]->isComingSoon;
}

void LevelName::Update() {
    if (!shown_) return;
    bool touched = Input::GetMouseButtonDown(0);
    for (int i = 0; i < Input::touchCount() && !touched; ++i) touched = Input::GetTouch(i).phase == TouchPhase::Began;
    if (touched) RemoveBanner();
}

void LevelName::DisplayingEnded() { GameObject::Destroy(&gameObject(), 0.1f); }

void LevelName::RemoveBanner() {
    shown_ = false;
    GameObject::Destroy(&gameObject());
}

}  // namespace lumeko
