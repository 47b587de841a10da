// target: a simple goal outside the objectives: any contact shows its panel, and a movable body also plays
// the object's own animation, whose data calls end() to remove the target.
#pragma once

#include "platform/anim/Animation.h"
#include "platform/engine/Component.h"

namespace lumeko {

class target : public Component {
public:
    Ref<GameObject> gameOverPanel;  ///< shown on any contact

    void end();

protected:
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    Ref<Animation> _animation;
};

}  // namespace lumeko
