/*
 * Polls the force field after each frame's updates and, the first time its magnitude is positive,
 * spawns a separate timed copy of the effect.
 */
#include "objects/BlastEffect.h"

#include "core/PlayerStatus.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/RadialForceField2D.h"

namespace lumeko {

void BlastEffect::LateUpdate() {
    if (shown_ || !effect) return;
    const auto* field = GetComponent<RadialForceField2D>();
    if (!field || field->magnitude <= 0) return;
    shown_ = true;
    GameObject& copy = GameObject::Instantiate(*effect);
    copy.transform().SetPosition(transform().position());
    const bool sfx = PlayerStatus::Instance().sfx();
    // Done before SetActive, so a sound that starts on activation is already muted.
    for (AudioSource* source : copy.GetComponentsInChildren<AudioSource>(true)) source->mute = !sfx;
    copy.SetActive(true);
    GameObject::Destroy(copy, seconds);
}

}  // namespace lumeko
