/*
 * Reacts to the first accepted trigger entry, then eases the box to the origin over later frames.
 * The entry handler sets freeUpAnimat, which both Update and Resting wait for.
 */
#include "level/TreasureBox.h"

#include <algorithm>
#include <cmath>

#include "core/PlayerStatus.h"
#include "level/GameControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

void TreasureBox::OnTriggerEnter2D(Collider2D& other) {
    GameControl* control = gameControl_.Get();
    if (!control || control->_LevelEnded() || !other.gameObject().CompareTag("movable")) return;
    isCompleted_ = true;
    freeUpAnimat = true;
    if (auto* picture = GetComponent<SpriteRenderer>()) picture->SetColor({0, 0, 0, 0});
    if (auto* area = GetComponent<BoxCollider2D>()) area->SetEnabled(false);
    if (spriteAnimator) spriteAnimator->SetBool("IsFree", true);
    if (PlayerStatus::Instance().sfx() && audioSource) audioSource->Play(std::uint64_t{kSoundDelaySamples});
    control->ObjectCompleted(ObjectiveTypes::Lumeko);
}

bool TreasureBox::Resting() const {
    if (!freeUpAnimat) return true;
    const Vec3 p = transform().position();
    return std::fabs(p.x) < 1e-4f && std::fabs(p.y) < 1e-4f;
}

void TreasureBox::Update() {
    if (!freeUpAnimat) return;
    const Vec3 p = transform().position();
    // The step is a share of the distance left, so the glide slows as it nears: at 0.02 s a frame
    // f is 0.1 and x = 10 goes to 9, then 8.1. The cap at 1 keeps a frame longer than 0.2 s from
    // overshooting.
    const float f = std::min(1.f, 5 * Time::deltaTime());
    transform().SetPosition({p.x + (0 - p.x) * f, p.y + (0 - p.y) * f, 0});
}

}  // namespace lumeko
