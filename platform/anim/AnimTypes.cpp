/*
 * Ties the names that scene data and bound calls use to members of the two animation components,
 * all in the one global registry.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

void RegisterAnimTypes() {
    auto& r = TypeRegistry::Global();
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::Play);
    // Play is overloaded, so each cast picks one overload, and the one taking a clip name is
    // registered under its own name, "PlayClip".
    r.Add<Animation>("Animation")
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", static_cast<void (Animation::*)()>(&Animation::Play))
        .Method("PlayClip", static_cast<void (Animation::*)(const std::string&)>(&Animation::Play))
        .Method("Stop", &Animation::Stop);
}

}  // namespace lumeko
