// What an attempt hands on to the next load of its own level when the player tries again (Retry on the
// results, Stop during play): the placement it was played with, slot by slot, and the paths its movable
// bodies took, for the trail of the last try. The next level scene to start takes it once: the same scene
// puts the items back and draws the trail, any other scene (the menu's choice, Next) forgets it.
// Program-wide, main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace lumeko::LastAttempt {

struct Record {
    std::string scene;
    /// The palette code of each slot's item when Play was pressed, slots in scene order; 0 for empty.
    std::vector<int> codes;
    /// One path a movable body, in world units, as it was recorded during play.
    std::vector<std::vector<Vec2>> paths;
};

/// The next load of `record.scene` is a retry of this attempt (a scene without a name is never loaded again:
/// nothing is remembered).
void Remember(Record record);
/// The record when `scene` is the one remembered; the record is forgotten in any case.
std::optional<Record> Take(const std::string& scene);

}  // namespace lumeko::LastAttempt
