/*
 * Fills the banner and the results title from the controller's level, once and after a delay, and
 * only then sets the entrance animation going.
 */
#include "level/LevelName.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace lumeko {

void LevelName::Awake() { Invoke(&LevelName::Show, kShowDelay); }

void LevelName::Show() {
    const Level* l = gameControl ? gameControl->_level().get() : nullptr;
    // Level 1 has nothing before it, so the text's parent is hidden and the "0" written below is
    // not seen.
    if (l && l->levelNumber == 1 && PrevLevelName)
        if (GameObject* holder = PrevLevelName->gameObject().parent()) holder->SetActive(false);
    // Without a level this gives an empty string; for level 5 the three texts read 4, 5 and 6.
    auto number = [l](int offset) { return l ? std::to_string(l->levelNumber + offset) : std::string(); };
    if (PrevLevelName) PrevLevelName->text = number(-1);
    if (levelName) levelName->text = number(0);
    if (nextLevelName) nextLevelName->text = number(1);
    if (gameoverLevelName) gameoverLevelName->text = l ? l->LevelName : "";
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("play", true);
}

void LevelName::DisplayingEnded() { GameObject::Destroy(&gameObject(), 0.1f); }

}  // namespace lumeko
