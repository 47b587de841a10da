/*
 * Keeps the sign-in state and the set of unlocked achievements, which is read from a file at
 * construction and written back on each new unlock. Requests are answered by worker tasks that
 * hold the service weakly, so they do not prolong its life and the completion still runs if it is
 * gone. Initialize and Activate must precede Authenticate, and a report succeeds only if sign-in
 * is complete when its task runs.
 */
#include "platform/services/LocalGamesService.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonDepth.h"
#include "platform/engine/Log.h"

namespace lumeko {

namespace fs = std::filesystem;
using Json = nlohmann::json;

LocalGamesService::LocalGamesService(std::shared_ptr<ServiceWorker> worker, ServicesConfig::Games config,
                                     std::vector<AchievementDefinition> achievements, fs::path stateFile,
                                     std::shared_ptr<ServiceOverlays> overlays, std::vector<std::string>& warnings)
    : worker_(std::move(worker)),
      config_(config),
      achievements_(std::move(achievements)),
      stateFile_(std::move(stateFile)),
      overlays_(std::move(overlays)) {
    std::error_code ec;
    // A missing file is an ordinary first run and gives no warning.
    if (stateFile_.empty() || !fs::exists(stateFile_, ec)) return;
    std::ifstream in(stateFile_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON yields a discarded value and text nested too deeply a null
    // one; both fail the object test below.
    Json j = JsonDepthWithin(text.str()) ? Json::parse(text.str(), nullptr, false) : Json();
    if (!j.is_object() || !j.contains("unlocked") || !j["unlocked"].is_array()) {
        warnings.push_back("games-service.json: expected {\"unlocked\": [...]}; the local achievements start afresh");
        return;
    }
    for (const Json& id : j["unlocked"])
        if (id.is_string()) unlocked_.insert(id.get<std::string>());
}

void LocalGamesService::Initialize(const GamesClientConfig&) { initialized_ = true; }

void LocalGamesService::Authenticate(std::function<void(bool success)> completion) {
    // Readiness is judged at the call, not when the task runs: activating the service during the
    // delay does not rescue this sign-in.
    bool ready = initialized_ && active_;
    bool succeeds = ready && config_.signInSucceeds;
    std::weak_ptr<LocalGamesService> weak = weak_from_this();
    worker_->After(config_.signInSeconds, [weak, succeeds, completion = std::move(completion)] {
        if (auto self = weak.lock(); self && succeeds) self->authenticated_ = true;
        if (completion) completion(succeeds);
    });
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool success)> completion) {
    ++reports_;
    std::weak_ptr<LocalGamesService> weak = weak_from_this();
    worker_->After(config_.reportSeconds, [weak, achievementId, percent, completion = std::move(completion)] {
        bool ok = false;
        if (auto self = weak.lock()) {
            bool known = false;
            // A definition with an empty identifier never matches, so reporting an empty
            // identifier cannot unlock it.
            for (const auto& a : self->achievements_) known = known || (!a.id.empty() && a.id == achievementId);
            ok = known && self->authenticated_ && self->config_.reportsSucceed;
            // Partial progress is acknowledged but not stored: 50 completes with success and
            // leaves no trace. The first 100 inserts the identifier and saves; a repeated 100
            // inserts nothing and skips the write.
            if (ok && percent >= 100.0) {
                std::lock_guard lock(self->mutex_);
                if (self->unlocked_.insert(achievementId).second) self->Save();
            }
        }
        if (completion) completion(ok);
    });
}

void LocalGamesService::Save() const {
    if (stateFile_.empty()) return;
    Json j;
    j["unlocked"] = Json::array();
    for (const auto& id : unlocked_) j["unlocked"].push_back(id);
    fs::path temp = stateFile_;
    temp += ".new";
    {
        // The enclosing block closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        out << j.dump(2) << '\n';
        if (!out) {
            Log::Error("games service: the unlocked achievements could not be saved");
            return;
        }
    }
    // Replaced whole, so a crash leaves the old list or the new one, never half of one.
    std::error_code ec;
    // If this fails, the unlock still holds in memory, and the next new unlock writes the whole
    // set again.
    fs::rename(temp, stateFile_, ec);
    if (ec) Log::Error("games service: the unlocked achievements could not be saved");
}

bool LocalGamesService::IsUnlocked(const std::string& achievementId) const {
    std::lock_guard lock(mutex_);
    return unlocked_.count(achievementId) > 0;
}

void LocalGamesService::ShowAchievementsUI() {
    if (!authenticated_ || !overlays_) return;
    std::vector<AchievementEntry> entries;
    {
        // Held only while the list is built; the overlay is called after its release.
        std::lock_guard lock(mutex_);
        for (const auto& a : achievements_) entries.push_back({a.title, a.description, unlocked_.count(a.id) > 0});
    }
    overlays_->ShowAchievements("Achievements", std::move(entries));
}

}  // namespace lumeko
