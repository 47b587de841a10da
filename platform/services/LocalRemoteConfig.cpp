#include "platform/services/LocalRemoteConfig.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace lumeko {

using Json = nlohmann::json;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
constexpr double kRoundTripSeconds = 0.2;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::shared_ptr<ServiceWorker> worker, std::filesystem::path file,
                                     std::vector<std::string>& warnings)
    : worker_(std::move(worker)), file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    if (auto values = ReadFile()) active_ = std::move(*values);
    else warnings.push_back("remote-config.json: not a JSON object of at most 1 MiB; no remote values");
}

std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::ParseValues(const std::string& text) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) values[key] = value.get<std::string>();
        else if (value.is_boolean()) values[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number_integer()) values[key] = std::to_string(value.get<long long>());
        else if (value.is_number()) values[key] = value.dump();
        // Objects, lists and nulls hold no value the service would serve.
    }
    return values;
}

std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::ReadFile() const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec) || std::filesystem::file_size(file_, ec) > kMaxFileBytes)
        return std::nullopt;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return std::nullopt;
    return ParseValues(text.str());
}

bool LocalRemoteConfig::GetBool(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    if (it == active_.end()) return false;
    std::string v = it->second;
    for (char& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return v == "true" || v == "1";
}

std::string LocalRemoteConfig::GetString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
}

void LocalRemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void(TaskEnd)> completion) {
    {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    worker_->After(kRoundTripSeconds, [this, completion = std::move(completion)] {
        std::optional<Values> values = ReadFile();
        {
            std::lock_guard lock(mutex_);
            if (values) {
                fetched_ = std::move(values);
                info_ = {LastFetchStatus::Success, FetchFailureReason::None, NowMs(), 0};
            } else {
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.failureReason = FetchFailureReason::Error;
            }
        }
        completion(TaskEnd::Completed);
    });
}

RemoteConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void LocalRemoteConfig::ActivateFetchedAsync(std::function<void(TaskEnd)> completion) {
    worker_->After(0, [this, completion = std::move(completion)] {
        {
            std::lock_guard lock(mutex_);
            if (fetched_) active_ = std::move(*fetched_);
            fetched_.reset();
        }
        completion(TaskEnd::Completed);
    });
}

}  // namespace lumeko
