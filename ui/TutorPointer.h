// TutorPointer: a tutorial's pointing hand, kept over the real thing a page names: a slot in the world, a
// button of the palette, the Play button. Each frame it finds its target by path (palette buttons are
// built anew each time the palette opens), takes the target's rectangle on screen and puts the fingertip
// (the element's pivot) on it: from below, pointing up, when the target is in the upper part of the screen,
// from above, pointing down, when it is low. The hand bobs a little towards the target, a few times, then
// rests on it (an idle page costs no frames). With no target in sight it hides its picture.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"

namespace lumeko {

class TutorPointer : public Component {
public:
    std::string target;  ///< path of the object pointed at, from a scene root ("World/Slot")
    float bob = 8;       ///< canvas units of the bob towards the target
    float bobSeconds = 0.8f;
    int bobs = 3;  ///< how many times it bobs after its page shows

    /// The target's rectangle on screen (bottom-left pixels); false when there is no such object in sight.
    bool TargetOnScreen(Bounds& out) const;
    /// Where the fingertip rests (bottom-left pixels) when it does not bob.
    Vec2 tip() const { return tip_; }

protected:
    void OnEnable() override { clock_ = 0; }
    void LateUpdate() override;
    bool Resting() const override { return clock_ >= bobSeconds * static_cast<float>(bobs); }

private:
    void Place();
    float clock_ = 0;
    Vec2 tip_;
};

}  // namespace lumeko
