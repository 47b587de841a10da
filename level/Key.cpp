#include "level/Key.h"

#include "core/PlayerStatus.h"
#include "level/GameControl.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace lumeko {

void Key::OnTriggerEnter2D(Collider2D& other) {
    // Unclaimed, the key has no level to end and no star to fill: it is scenery.
    GameControl* control = gameControl_.Get();
    if (!control || control->_LevelEnded() || !other.gameObject().CompareTag("movable")) return;
    const bool wasCompleted = isCompleted_;
    isCompleted_ = true;
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("isGotten", true);
    // The completion goes first: the last key may end the level here, and its star still fills below.
    control->ObjectCompleted(ObjectiveTypes::Gem);
    if (wasCompleted) return;
    control->userGetNewKey();
    if (PlayerStatus::Instance().sfx() && audioSource) audioSource->Play();
}

}  // namespace lumeko
