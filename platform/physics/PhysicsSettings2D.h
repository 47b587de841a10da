// PhysicsSettings2D: the world settings a scene starts with, so that a scene without game code (a gallery, a
// test bench) can have gravity: {"type": "PhysicsSettings2D", "gravity": [0, -50]} on any of its objects.
//
// The gravity is applied when the component wakes (the scene's load) and again whenever the field is set while
// it is in the world; game code that calls Physics2D::SetGravity later (the play switch) has the last word.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace lumeko {

class PhysicsSettings2D : public Component {
public:
    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 gravity);

protected:
    void Awake() override;

private:
    Vec2 gravity_{0, 0};
    bool awake_ = false;  // set while loading, it only records the value
};

}  // namespace lumeko
