/*
 * Gathers the data folder, the threading choice and the achievement definitions into one options
 * object, then moves it into the installer, as it is not needed afterwards.
 */
#include "services/LocalGameServices.h"

#include "services/AchievementIds.h"

namespace lumeko {

std::shared_ptr<LocalServices> InstallLocalGameServices(Engine& engine, const std::filesystem::path& dataDir,
                                                        bool threaded) {
    LocalServicesOptions options;
    options.dataDir = dataDir;
    options.threaded = threaded;
    options.achievements = AchievementIds::Definitions();
    return InstallLocalServices(engine, std::move(options));
}

}  // namespace lumeko
