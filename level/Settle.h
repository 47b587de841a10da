// The settle test of an attempt: the one place that decides whether its outcome can still change. The game
// ends a settled attempt as the time-up would, at once; the solver stops playing it there. Both ask here.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

class b2Body;

namespace lumeko {

class Engine;

/// True when nothing can move a body any more: every body that is not static is asleep (at rest), frozen
/// or disabled, no delayed call or delayed destruction is to come (a fuse, a cannon ball's end, a spring
/// that re-arms), and no clip is still playing (a clip's events may call anything). A body that keeps
/// moving (one bouncing in place on a spring that re-arms) never settles: its attempt runs to the timer.
bool IsSettled(Engine& engine);

/// The same test over an attempt, frame by frame, with one more way to be at rest: a body that has not
/// moved more than kStillDistance for kStillSeconds counts as at rest although the physics keeps it awake
/// (a ball pressed spinning against a wall never falls asleep). One watch an attempt; ask every frame.
class SettleWatch {
public:
    static constexpr float kStillDistance = 0.05f;  // about a pixel of a phone's screen
    static constexpr double kStillSeconds = 0.5;

    bool Settled(Engine& engine);

private:
    struct Anchor {
        const b2Body* body = nullptr;
        Vec2 at;
        double since = 0;
    };
    std::vector<Anchor> anchors_;  // the awake bodies, in the world's order
};

}  // namespace lumeko
