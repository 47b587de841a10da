#include "level/Settle.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"

namespace lumeko {

namespace {

bool Moving(const b2Body* b) { return b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake(); }

// Nothing to come that could move a body: no delayed call or destruction, no clip on its way.
bool NothingPending(Engine& engine) {
    if (engine.HasPendingWork()) return false;
    const auto* animation = engine.GetSubsystem<AnimationSystem>();
    return !animation || !animation->AnyClipPlaying();
}

}  // namespace

bool IsSettled(Engine& engine) {
    // Cheapest first: while anything moves, which is most of an attempt, one walk over the bodies decides.
    if (auto* physics = engine.GetSubsystem<Physics2D>())
        for (const b2Body* b = physics->world().GetBodyList(); b; b = b->GetNext())
            if (Moving(b)) return false;
    return NothingPending(engine);
}

bool SettleWatch::Settled(Engine& engine) {
    const double now = engine.time();
    bool still = true;
    std::vector<Anchor> anchors;
    if (auto* physics = engine.GetSubsystem<Physics2D>()) {
        for (const b2Body* b = physics->world().GetBodyList(); b; b = b->GetNext()) {
            if (!Moving(b)) continue;
            const Vec2 at{b->GetPosition().x, b->GetPosition().y};
            auto old = std::find_if(anchors_.begin(), anchors_.end(), [b](const Anchor& a) { return a.body == b; });
            Anchor anchor{b, at, now};
            if (old != anchors_.end() && Vec2::Distance(old->at, at) <= kStillDistance) anchor = *old;
            if (now - anchor.since < kStillSeconds - 1e-9) still = false;
            anchors.push_back(anchor);
        }
    }
    anchors_ = std::move(anchors);
    return still && NothingPending(engine);
}

}  // namespace lumeko
