#include "level/Settle.h"

#include <box2d/box2d.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"

namespace lumeko {

bool IsSettled(Engine& engine) {
    // Cheapest first: while anything moves, which is most of an attempt, one walk over the bodies decides.
    if (auto* physics = engine.GetSubsystem<Physics2D>())
        for (const b2Body* b = physics->world().GetBodyList(); b; b = b->GetNext())
            if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) return false;
    if (engine.HasPendingWork()) return false;
    if (const auto* animation = engine.GetSubsystem<AnimationSystem>(); animation && animation->AnyClipPlaying())
        return false;
    return true;
}

}  // namespace lumeko
