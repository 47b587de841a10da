// The settle test of an attempt: the one place that decides whether its outcome can still change. The game
// ends a settled attempt as the time-up would, at once; the solver stops playing it there. Both ask here.
#pragma once

namespace lumeko {

class Engine;

/// True when nothing can move a body any more: every body that is not static is asleep (at rest), frozen
/// or disabled, no delayed call or delayed destruction is to come (a fuse, a cannon ball's end, a spring
/// that re-arms), and no clip is still playing (a clip's events may call anything). A body that keeps
/// moving (one bouncing in place on a spring that re-arms) never settles: its attempt runs to the timer.
bool IsSettled(Engine& engine);

}  // namespace lumeko
