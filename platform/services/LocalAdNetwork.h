// The local ad network: initialises with the application key and an ad-type mask, loads a rewarded video a
// few seconds later, and shows it as a full-screen overlay that counts down to its reward.
//
// services.json decides the rest: "no fill" or a load error (reported, then tried again later, as a real
// network caches on its own), a show failure, the video's length and its reward, and the order of a
// watched video's reward and close callbacks. Permission requests are answered from the configuration
// (granted by default).
//
// Callbacks: loading and permission answers come from the worker; the shown, finished and closed callbacks
// of a video come from the main thread while the overlay plays. Listeners hand them on either way.
// The application key is checked for its form and never logged.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/services/IAdNetwork.h"
#include "platform/services/ServiceOverlays.h"
#include "platform/services/ServiceWorker.h"
#include "platform/services/ServicesConfig.h"

namespace lumeko {

/// Whether `key` has the form of an application key: 48 lowercase hexadecimal characters.
bool IsAdNetworkAppKey(const std::string& key);

class LocalAdNetwork final : public IAdNetwork, public std::enable_shared_from_this<LocalAdNetwork> {
public:
    LocalAdNetwork(std::shared_ptr<ServiceWorker> worker, ServicesConfig::Ads config,
                   std::shared_ptr<ServiceOverlays> overlays);

    void RequestPermissions(std::shared_ptr<IAdPermissionListener> listener) override;
    void SkipLocationPermissionCheck() override { locationCheck_ = false; }
    void CacheAutomatically(int adType, bool autoCache) override;
    void SetRewardedVideoListener(std::shared_ptr<IRewardedVideoListener> listener) override;
    void MuteVideosWhileCallsMuted(bool mute) override { muteIfCallsMuted_ = mute; }
    /// A key of the wrong form is refused with an error line: nothing loads.
    void Initialize(const std::string& appKey, int adTypeMask) override;
    bool IsLoaded(int adType) const override;
    void Show(int adType) override;

    bool initialized() const { return initialized_; }
    bool locationCheck() const { return locationCheck_; }
    bool mutesWithCalls() const { return muteIfCallsMuted_; }

private:
    void ScheduleLoad(double delaySeconds);
    void FinishLoad();
    std::shared_ptr<IRewardedVideoListener> Listener() const;

    std::shared_ptr<ServiceWorker> worker_;
    ServicesConfig::Ads config_;
    std::shared_ptr<ServiceOverlays> overlays_;

    mutable std::mutex mutex_;
    std::shared_ptr<IRewardedVideoListener> listener_;
    std::atomic<bool> initialized_{false};
    std::atomic<bool> loaded_{false};
    std::atomic<bool> loading_{false};
    std::atomic<bool> autoCacheVideo_{true};
    std::atomic<bool> locationCheck_{true};
    std::atomic<bool> muteIfCallsMuted_{false};
    int mask_ = 0;
};

}  // namespace lumeko
