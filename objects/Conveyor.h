// Conveyor: a fixed belt that carries what rides on it. `speed` (units/s) runs its surface clockwise round
// the belt: with a positive speed what lies on top goes right along the belt's own right direction (and
// what presses its underside goes left), however the belt is turned. Two things make a body ride as a
// player expects, a ball as well as a crate: the collider's surface moves (so friction drags the body's
// underside along), and every body resting on the belt is driven towards the belt's speed at its centre,
// by at most `grip` units/s² (a ball would otherwise only spin on the spot, as on a treadmill). It acts on
// every dynamic body, in play or not, like any contact. The picture is mirrored for a negative speed, so
// its arrows always show the way the top runs.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class Rigidbody2D;

class Conveyor : public Component {
public:
    /// Units per second of the surface; negative runs the top to the left.
    float speed = 8;
    /// How quickly a resting body is brought to the belt's speed, units/s².
    float grip = 60;

    /// Applies `speed` to the belt's colliders and the picture (done when enabled; call after changing it).
    void Apply();
    /// How many bodies ride the belt now.
    size_t riders() const { return riders_.size(); }

protected:
    void OnEnable() override { Apply(); }
    void FixedUpdate() override;
    bool Resting() const override { return riders_.empty(); }
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    std::vector<Ref<Rigidbody2D>> riders_;
};

}  // namespace lumeko
