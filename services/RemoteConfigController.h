// RemoteConfigController: the five promotion settings of the remote configuration service, read afresh at
// every access (nothing is cached, no default of our own: a key without a value reads as false or "").
//
// Nothing fetches yet: InitializeRemoteConfig is called at start-up and does nothing, and the fetch
// sequence below (configured -> GetFetchDataAsync -> FetchComplete -> activation) is ready for the day a
// promotion needs fresh values. Its steps continue on the main thread. Main thread only.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/services/IRemoteConfig.h"

namespace lumeko {

class RemoteConfigController : public Singleton<RemoteConfigController> {
public:
    bool promoEnable() const;
    std::string productName() const;
    std::string productId() const;
    std::string promoUntil() const;
    std::string promoDescription() const;

    /// Called by ServicesInit once the dependencies are available.
    void InitializeRemoteConfig() {}

    bool isRemoteConfigInitialized() const { return isRemoteConfigInitialized_; }
    /// The continuation of the service's set-up: marks the controller ready and fetches.
    void OnRemoteConfigConfigured();
    /// Fetches with a cache expiration of zero (always from the server); FetchComplete follows on the main
    /// thread.
    void GetFetchDataAsync();
    void FetchComplete(TaskEnd fetchTask);

    /// "2024-05-01 12:30:00 UTC" for milliseconds since the epoch.
    static std::string FormatTime(std::int64_t epochMs);

private:
    bool isRemoteConfigInitialized_ = false;
};

}  // namespace lumeko
