// The ad network: runtime permissions, caching and showing ads by type, and the rewarded-video callbacks.
//
// Threads: every operation is called from the main thread. The listeners may be called on any thread (the
// network's own, or the main thread while a video plays): a listener must hand its work to the main thread
// before acting on game state. Listeners are shared so that the network may keep them past a call.
#pragma once

#include <memory>
#include <string>

namespace lumeko {

/// The network's own ad type codes; masks are their bitwise or.
namespace AdType {
inline constexpr int kInterstitial = 3;
inline constexpr int kRewardedVideo = 128;
}  // namespace AdType

enum class AdPermission { WriteExternalStorage, AccessCoarseLocation };

class IAdPermissionListener {
public:
    virtual ~IAdPermissionListener() = default;
    /// 0 means granted; any other value, refused.
    virtual void OnPermissionResult(AdPermission permission, int result) = 0;
};

/// The rewarded-video callbacks, in the order a shown video produces them: shown, then finished (only when
/// watched to its end), then closed.
class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void OnRewardedVideoLoaded(bool inAdvance) = 0;
    virtual void OnRewardedVideoFailedToLoad() = 0;
    virtual void OnRewardedVideoShowFailed() = 0;
    virtual void OnRewardedVideoShown() = 0;
    virtual void OnRewardedVideoFinished(double amount, const std::string& name) = 0;
    virtual void OnRewardedVideoClosed(bool finished) = 0;
    virtual void OnRewardedVideoExpired() = 0;
    virtual void OnRewardedVideoClicked() = 0;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    /// Asks for the permissions the network needs; each answer goes to `listener`.
    virtual void RequestPermissions(std::shared_ptr<IAdPermissionListener> listener) = 0;
    virtual void SkipLocationPermissionCheck() = 0;
    /// Keep ads of this type loaded by itself (load again after each show).
    virtual void CacheAutomatically(int adType, bool autoCache) = 0;
    virtual void SetRewardedVideoListener(std::shared_ptr<IRewardedVideoListener> listener) = 0;
    virtual void MuteVideosWhileCallsMuted(bool mute) = 0;
    /// Starts the network. `appKey` is the application's key; it is never logged.
    virtual void Initialize(const std::string& appKey, int adTypeMask) = 0;
    virtual bool IsLoaded(int adType) const = 0;
    /// Shows an ad of the type; the outcome arrives through the listener.
    virtual void Show(int adType) = 0;
};

}  // namespace lumeko
