/*
 * Turns a small JSON file into text values by key and serves them in two stages. A read goes
 * through ReadFile and ParseRemoteConfig; the constructor puts the result straight into active_,
 * while a fetch parks it in fetched_ until an activation moves it over. The getters look only at
 * active_, so a fetch alone changes nothing they return. One mutex guards active_, fetched_ and
 * info_, and both async calls finish on the worker, which runs the completion after the lock is
 * released.
 */
#include "platform/services/LocalRemoteConfig.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonDepth.h"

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

RemoteConfigResult ParseRemoteConfig(std::string_view text) {
    // The depth is tested on the raw text, so over-deep nesting is refused before a tree is built.
    if (!JsonDepthWithin(text)) return {std::nullopt, std::string("remote-config.json: ") + kJsonTooDeep};
    // With exceptions turned off, bad text gives a discarded value instead of a throw, hence the
    // next check.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return {std::nullopt, "remote-config.json: not valid JSON"};
    if (!root.is_object()) return {std::nullopt, "remote-config.json: expected an object of keys to values"};
    RemoteConfigValues values;
    for (const auto& [key, value] : root.items()) {
        // Kept values all become text: 12 gives "12" and 1.5 gives "1.5". The number 1 therefore
        // reads as true in GetBool, while 1.0 becomes "1.0" and reads as false.
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_boolean())
            values[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number_integer())
            values[key] = value.dump();
        else if (value.is_number())
            values[key] = value.dump();
    }
    return {std::move(values), {}};
}

LocalRemoteConfig::LocalRemoteConfig(std::shared_ptr<ServiceWorker> worker, std::filesystem::path file,
                                     std::vector<std::string>& warnings)
    : worker_(std::move(worker)), file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    if (auto values = ReadFile(error))
        active_ = std::move(*values);
    else
        warnings.push_back(error + "; no remote values");
}

std::optional<RemoteConfigValues> LocalRemoteConfig::ReadFile(std::string& error) const {
    std::error_code ec;
    // No file is a project without remote values: the server answers, with nothing.
    if (!std::filesystem::exists(file_, ec)) return RemoteConfigValues{};
    // On failure file_size returns the largest uintmax_t, so a file whose size cannot be read is
    // refused here too. One of exactly 1,048,576 bytes still passes.
    if (!std::filesystem::is_regular_file(file_, ec) || std::filesystem::file_size(file_, ec) > kMaxFileBytes) {
        error = "remote-config.json: not a regular file of at most 1 MiB";
        return std::nullopt;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "remote-config.json: cannot be read";
        return std::nullopt;
    }
    RemoteConfigResult result = ParseRemoteConfig(text.str());
    error = result.error;
    return std::move(result.values);
}

bool LocalRemoteConfig::GetBool(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    if (it == active_.end()) return false;
    std::string v = it->second;
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    for (char& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return v == "true" || v == "1";
}

// Returns a copy made under the lock, because an activation on the worker can replace the map
// right afterwards.
std::string LocalRemoteConfig::GetString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
}

// The cache time is ignored, so each call reads the file again. The task ends as Completed even
// when the read failed; the caller learns the outcome from Info().
void LocalRemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void(TaskEnd)> completion) {
    {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    worker_->After(kRoundTripSeconds, [this, completion = std::move(completion)] {
        std::string error;
        std::optional<RemoteConfigValues> values = ReadFile(error);
        {
            std::lock_guard lock(mutex_);
            if (values) {
                fetched_ = std::move(values);
                info_ = {LastFetchStatus::Success, FetchFailureReason::None, NowMs(), 0};
            } else {
                // Only status and reason change, so info_ keeps the time of the last success and
                // fetched_ keeps values still waiting for activation.
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.failureReason = FetchFailureReason::Error;
            }
        }
        // Called outside the lock, since the mutex is not recursive and a completion may well call
        // Info() or a getter.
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
            // Without a waiting fetch the active values stay as they are, so a second activation
            // in a row changes nothing.
            if (fetched_) active_ = std::move(*fetched_);
            fetched_.reset();
        }
        completion(TaskEnd::Completed);
    });
}

}  // namespace lumeko
