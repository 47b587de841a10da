// The remote configuration service: typed values by key, and an optional fetch of newer values.
//
// A key the service has no value for reads as the type's default (false, ""). Threads: called from the main
// thread; fetch and activation complete on a thread of the service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lumeko {

/// How an asynchronous operation ended.
enum class TaskEnd { Completed, Canceled, Faulted };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error, Other };

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason failureReason = FetchFailureReason::None;
    /// Milliseconds since the epoch; 0 when never fetched.
    std::int64_t fetchTimeMs = 0;
    std::int64_t throttledEndTimeMs = 0;
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    virtual bool GetBool(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;

    /// Fetches values newer than `cacheExpirationSeconds` (0: always ask the server); they take effect only
    /// once activated.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskEnd)> completion) = 0;
    virtual RemoteConfigInfo Info() const = 0;
    virtual void ActivateFetchedAsync(std::function<void(TaskEnd)> completion) = 0;
};

}  // namespace lumeko
