// The local stand-ins of every outside service, set up from a data directory and installed for the game.
//
//   <data-dir>/services.json       how they behave (docs/services.md); defaults when absent
//   <data-dir>/events.jsonl        the analytics and attribution journal
//   <data-dir>/remote-config.json  the remote settings
//   <data-dir>/push/               spool folder of push messages; push-token keeps the registration token
//   <data-dir>/games-service.json  the games service's unlocked achievements
//
// Threaded, each service calls back from a worker thread, as real ones do; otherwise (headless runs, tests)
// from a worker driven by game time, through the same main-thread queue, so runs are deterministic.
// The services stay installed for the engine's life: when the engine ends, the workers stop and the
// inert services are put back. Problems with the files are logged as errors and the defaults used.
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/EventJournal.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalCloudServices.h"
#include "platform/services/LocalGamesService.h"
#include "platform/services/LocalPushMessaging.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/ServiceLocator.h"
#include "platform/services/ServiceOverlays.h"
#include "platform/services/ServiceWorker.h"

namespace lumeko {

class BuildSettings;
class Engine;

struct LocalServicesOptions {
    std::filesystem::path dataDir;
    /// Worker threads (windowed runs) or the game-time worker (headless runs, tests).
    bool threaded = false;
    /// The games service's achievements, as the game defines them.
    std::vector<AchievementDefinition> achievements;
    /// Journal to memory only (tests that look at the entries, not the file).
    bool journalInMemory = false;
};

/// Handles to what was installed, for tests and automation.
struct LocalServices {
    ServicesConfig config;
    std::shared_ptr<ServiceWorker> worker;
    std::shared_ptr<GameTimeWorker> gameTimeWorker;  ///< when not threaded
    std::shared_ptr<ServiceOverlays> overlays;
    std::shared_ptr<EventJournal> journal;
    std::shared_ptr<LocalAnalyticsService> analytics;
    std::shared_ptr<LocalAttributionService> attribution;
    std::shared_ptr<LocalCloudServices> cloud;
    std::shared_ptr<LocalRemoteConfig> remoteConfig;
    std::shared_ptr<LocalPushMessaging> push;
    std::shared_ptr<LocalAdNetwork> ads;
    std::shared_ptr<LocalGamesService> games;
    /// What was wrong with the files, one line each (also logged).
    std::vector<std::string> problems;
};

/// The cloud project's application object from the build settings ("cloudProjectId", "cloudApplicationId",
/// "cloudApiKey", "cloudSenderId"); a missing one is named in `problems`, never a value.
CloudApp CloudAppFromSettings(const BuildSettings& settings, std::vector<std::string>& problems);

/// Sets up every stand-in and installs them. The ad network's key is not needed here: the game passes it
/// when it initialises the network.
std::shared_ptr<LocalServices> InstallLocalServices(Engine& engine, LocalServicesOptions options);

/// The stand-ins installed by the last InstallLocalServices of the current engine, or nullptr.
LocalServices* CurrentLocalServices();

}  // namespace lumeko
