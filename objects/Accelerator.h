// Accelerator: stops a "movable" body that enters its trigger area and pushes it along its own right
// direction with force x 1000 x the physics step (for a body of mass 1 and force 50: 20 units/s more).
// Every entry repeats it; the first child's particle effect and the push sound play each time.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class Accelerator : public Component {
public:
    /// Strength of the push; 0 unless the template sets it.
    float force = 0;
    /// The push sound; may be empty.
    Ref<AudioSource> audioSource;

protected:
    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    Ref<Animator> acceleratorAnimator;
};

}  // namespace lumeko
