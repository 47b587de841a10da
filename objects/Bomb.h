// Bomb: the first contact with a "movable" body lights a 0.1 s fuse; the explosion sets the bomb's radial
// force field to 1000 (pushing away) and destroys the bomb 0.3 s later, so the push lasts 0.3 s. The
// field's area, mode and falloff come from the template.
#pragma once

#include "platform/engine/Component.h"

namespace lumeko {

class Bomb : public Component {
public:
    /// The explosion; reached through the fuse's delayed call.
    void Explode();
    bool exploding() const { return Explode_started; }

protected:
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    bool Explode_started = false;
};

}  // namespace lumeko
