// BlastEffect: shows an explosion (flash, particles, sound) where its object's radial force field goes off.
//
// The bomb itself only turns its field on and vanishes 0.3 s later, taking its children with it; the
// effect must outlive it, so a copy of `effect` (a template or an inactive child) is made as a root at the
// bomb's position the first frame the field pushes, shown, and destroyed `seconds` later. With sound
// effects off its sounds are muted.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class BlastEffect : public Component {
public:
    Ref<GameObject> effect;
    float seconds = 1.5f;

protected:
    void LateUpdate() override;
    bool Resting() const override { return true; }  // waits for its bomb to explode

private:
    bool shown_ = false;
};

}  // namespace lumeko
