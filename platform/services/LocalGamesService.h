// The local games service: sign-in, achievements kept in `<data-dir>/games-service.json` across runs, and
// an achievements screen drawn as an overlay.
//
// Its achievements are defined by the game that installs it (identifier, title, description). The sign-in
// succeeds, or fails when services.json says so; a progress report completes after a short delay with
// success, or failure when set, and fails for an identifier the game did not define or before sign-in.
// Completions come from the worker. Identifiers are configuration: never logged, never shown.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/services/IGamesService.h"
#include "platform/services/ServiceOverlays.h"
#include "platform/services/ServiceWorker.h"
#include "platform/services/ServicesConfig.h"

namespace lumeko {

struct AchievementDefinition {
    std::string id;
    std::string title;
    std::string description;
};

class LocalGamesService final : public IGamesService, public std::enable_shared_from_this<LocalGamesService> {
public:
    /// `stateFile` keeps the unlocked achievements; a bad one is reported through `warnings` and replaced.
    LocalGamesService(std::shared_ptr<ServiceWorker> worker, ServicesConfig::Games config,
                      std::vector<AchievementDefinition> achievements, std::filesystem::path stateFile,
                      std::shared_ptr<ServiceOverlays> overlays, std::vector<std::string>& warnings);

    void Initialize(const GamesClientConfig& config) override;
    void Activate() override { active_ = true; }
    void Authenticate(std::function<void(bool success)> completion) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool success)> completion) override;
    /// Shows the list of every defined achievement with its state; nothing before sign-in.
    void ShowAchievementsUI() override;

    bool IsUnlocked(const std::string& achievementId) const;
    size_t reportCount() const { return reports_; }

private:
    void Save() const;  // under mutex_

    std::shared_ptr<ServiceWorker> worker_;
    ServicesConfig::Games config_;
    std::vector<AchievementDefinition> achievements_;
    std::filesystem::path stateFile_;
    std::shared_ptr<ServiceOverlays> overlays_;

    std::atomic<bool> initialized_{false};
    std::atomic<bool> active_{false};
    std::atomic<bool> authenticated_{false};
    std::atomic<size_t> reports_{0};
    mutable std::mutex mutex_;
    std::set<std::string, std::less<>> unlocked_;
};

}  // namespace lumeko
