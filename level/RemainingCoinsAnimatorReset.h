// RemainingCoinsAnimatorReset: puts the coin display's "type" back to rest at the end of a change animation
// (called from the animation's data).
#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"

namespace lumeko {

class RemainingCoinsAnimatorReset : public Component {
public:
    Ref<Animator> CoinsAnimator;

    void resetAnimator() {
        if (CoinsAnimator) CoinsAnimator->SetInteger("type", 0);
    }
};

}  // namespace lumeko
