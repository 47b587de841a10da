// Sets up the local stand-ins of the outside services for the game: the achievements it defines, the
// counters it watches come from the program (see AchievementController::SetCounterEvents).
#pragma once

#include <filesystem>
#include <memory>

#include "platform/services/LocalServices.h"

namespace lumeko {

class Engine;

/// Threaded for windowed runs; headless runs answer through game time and stay deterministic.
std::shared_ptr<LocalServices> InstallLocalGameServices(Engine& engine, const std::filesystem::path& dataDir,
                                                        bool threaded);

}  // namespace lumeko
