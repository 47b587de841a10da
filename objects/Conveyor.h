// Conveyor: a fixed belt whose surface carries what touches it. `speed` (units/s) moves its collider's
// surface clockwise round the belt: with a positive speed what lies on top goes right along the belt's
// own right direction and what presses its underside goes left, however the belt is turned. It acts on
// every body through friction (a crate slides at about the belt's speed, a ball rolls at about a third of
// it), in play or not, like any contact. The picture is mirrored for a negative speed, so its arrows always
// show the way the top runs.
#pragma once

#include "platform/engine/Component.h"

namespace lumeko {

class Conveyor : public Component {
public:
    /// Units per second of the surface; negative runs the top to the left.
    float speed = 8;

    /// Applies `speed` to the belt's colliders and the picture (done when enabled; call after changing it).
    void Apply();

protected:
    void OnEnable() override { Apply(); }
};

}  // namespace lumeko
