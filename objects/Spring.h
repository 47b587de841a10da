// Spring: bounces a "movable" body that touches it along its own up direction, once per arming.
//
// On a contact with a "movable" body while armed, the body's velocity is damped first ((vx, vy) becomes
// (vx x drag x 2, vy x drag)), the spring disarms and plays its bounce clip, then an impulse of
// up x springForce is added; with sound effects on, the bounce sound starts 500 samples later. The bounce
// clip re-arms the spring through an event bound to SetJumpActive at its end; without it a spring bounces
// once per level.
#pragma once

#include <string>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class Spring : public Component {
public:
    /// Kept for the template data; the contact rule tests "movable" itself.
    std::string playerTag = "movable";
    /// Size of the bounce impulse (units/s for a body of mass 1).
    float springForce = 40;
    /// Factor on the incoming body's velocity before the bounce.
    float drag = 0.08f;
    /// The bounce sound.
    Ref<AudioSource> audioSource;

    bool JumpActive() const { return jumpActive_; }
    void SetJumpActive(bool armed) { jumpActive_ = armed; }
    /// Re-arms the spring; bound to the end of the bounce clip.
    void SetJumpActive() { jumpActive_ = true; }

protected:
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    Ref<Animation> _animation;
    bool jumpActive_ = true;
};

}  // namespace lumeko
