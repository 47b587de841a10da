/*
 * Takes a single rewarded video through a cycle: a scheduled load makes it available, a show uses
 * it up, and a close or a failed load schedules the next load while automatic caching is on. Loads
 * finish on the worker while shows start on the caller's thread, so the flags between them are
 * atomic and the listener is copied out under a mutex. Nothing loads until Initialize has accepted
 * a key, and automatic caching must be switched off before that call to prevent the first load.
 */
#include "platform/services/LocalAdNetwork.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace lumeko {

bool IsAdNetworkAppKey(const std::string& key) {
    return key.size() == 48 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

LocalAdNetwork::LocalAdNetwork(std::shared_ptr<ServiceWorker> worker, ServicesConfig::Ads config,
                               std::shared_ptr<ServiceOverlays> overlays)
    : worker_(std::move(worker)), config_(std::move(config)), overlays_(std::move(overlays)) {}

void LocalAdNetwork::RequestPermissions(std::shared_ptr<IAdPermissionListener> listener) {
    if (!listener) return;
    int result = config_.permissionsGranted ? 0 : -1;
    worker_->After(0, [listener, result] {
        listener->OnPermissionResult(AdPermission::WriteExternalStorage, result);
        listener->OnPermissionResult(AdPermission::AccessCoarseLocation, result);
    });
}

void LocalAdNetwork::CacheAutomatically(int adType, bool autoCache) {
    if (adType & AdType::kRewardedVideo) autoCacheVideo_ = autoCache;
}

void LocalAdNetwork::SetRewardedVideoListener(std::shared_ptr<IRewardedVideoListener> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

// Returns a copy, so callbacks run with the mutex released and a listener may replace itself from
// inside one.
std::shared_ptr<IRewardedVideoListener> LocalAdNetwork::Listener() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

void LocalAdNetwork::Initialize(const std::string& appKey, int adTypeMask) {
    // A second call changes nothing, not even the mask. A refused key leaves the flag clear, so a
    // later call with a well-formed key still works.
    if (initialized_) return;
    if (!IsAdNetworkAppKey(appKey)) {
        Log::Error("ad network: the application key is not 48 lowercase hexadecimal characters; no ads will load");
        return;
    }
    mask_ = adTypeMask;
    initialized_ = true;
    if ((mask_ & AdType::kRewardedVideo) && autoCacheVideo_) ScheduleLoad(config_.loadSeconds);
}

void LocalAdNetwork::ScheduleLoad(double delaySeconds) {
    // Test and set in one step: while a load is pending, further requests are dropped together
    // with their delay.
    if (loading_.exchange(true)) return;
    std::weak_ptr<LocalAdNetwork> weak = weak_from_this();
    worker_->After(delaySeconds, [weak] {
        if (auto self = weak.lock()) self->FinishLoad();
    });
}

void LocalAdNetwork::FinishLoad() {
    // Cleared first, because the retry below goes through ScheduleLoad, which returns at once
    // while this flag is set.
    loading_ = false;
    auto listener = Listener();
    if (config_.load == ServicesConfig::Ads::Load::Fill) {
        loaded_ = true;
        if (listener) listener->OnRewardedVideoLoaded(false);
        return;
    }
    if (listener) listener->OnRewardedVideoFailedToLoad();
    if (autoCacheVideo_) ScheduleLoad(config_.retrySeconds);
}

// Compares for equality, unlike the bit test in CacheAutomatically: the combined mask 131 (3 |
// 128) switches caching there but is never loaded here.
bool LocalAdNetwork::IsLoaded(int adType) const { return initialized_ && adType == AdType::kRewardedVideo && loaded_; }

void LocalAdNetwork::Show(int adType) {
    if (adType != AdType::kRewardedVideo) return;
    auto listener = Listener();
    if (!IsLoaded(adType) || config_.showFails || !overlays_) {
        // A failed show uses the video up, as a real network does; the next one is on its way.
        if (loaded_.exchange(false) && autoCacheVideo_) ScheduleLoad(config_.loadSeconds);
        if (listener) worker_->After(0, [listener] { listener->OnRewardedVideoShowFailed(); });
        return;
    }
    // Cleared before playback, so a second Show during the video takes the failure branch above.
    loaded_ = false;
    std::weak_ptr<LocalAdNetwork> weak = weak_from_this();
    double amount = config_.rewardAmount;
    std::string name = config_.rewardName;
    // For a video watched to its end, CloseFirst gives shown, closed(true), finished; otherwise
    // the reward is passed on when the overlay reports it and the close callback carries no
    // reward.
    bool closeFirst = config_.callbackOrder == ServicesConfig::Ads::Order::CloseFirst;
    ServiceOverlays::VideoCallbacks callbacks;
    callbacks.finished = [listener, amount, name, closeFirst] {
        if (listener && !closeFirst) listener->OnRewardedVideoFinished(amount, name);
    };
    callbacks.closed = [listener, weak, amount, name, closeFirst](bool finished) {
        if (listener) listener->OnRewardedVideoClosed(finished);
        if (listener && closeFirst && finished) listener->OnRewardedVideoFinished(amount, name);
        if (auto self = weak.lock(); self && self->autoCacheVideo_) self->ScheduleLoad(self->config_.loadSeconds);
    };
    callbacks.clicked = [listener] {
        if (listener) listener->OnRewardedVideoClicked();
    };
    if (listener) listener->OnRewardedVideoShown();
    overlays_->PlayVideo(config_.videoSeconds, std::move(callbacks));
}

}  // namespace lumeko
