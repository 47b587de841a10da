// The picture of a level's best run: the level as Play is pressed, with the placed items, and the paths
// that its movable bodies then take drawn over it, so that a designer sees at a glance how it is solved.
#pragma once

#include <string>

#include "app/solve/LevelSolver.h"

namespace lumeko::solve {

/// Plays `placement` once more with drawing on and writes the picture to `file` (PNG). False with `error`.
bool DrawBestRun(Session& session, const Survey& survey, const Placement& placement, const std::string& file,
                 std::string& error);

}  // namespace lumeko::solve
