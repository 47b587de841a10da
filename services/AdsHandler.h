// AdsHandler: the game's side of the ad network. It starts the network (permissions at creation, caching,
// callbacks and the application key on its first frame), shows a rewarded video on request, and turns the
// network's callbacks into its own events, always raised on the main thread:
//   ClaimRewards(Reward)          the video was watched to its end; then "watchARewardedAd" is logged. The
//                                 network may report the close (as finished) before the reward: the
//                                 answer is then the reward, when it comes;
//   Failed("")                    a video could not be shown after RewarderVideoShowAd said yes;
//   ClosedWithoutReward("")       the player closed the video before its end: no reward, no failure.
// A feature that asks for a video subscribes just before and unsubscribes at whichever of the three comes
// first; ClosedWithoutReward has Failed's signature, so one handler serves both. Handlers run in the order
// added. Main thread only; the application key is a build setting ("adNetworkAppKey") and never logged.
#pragma once

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/engine/Event.h"
#include "platform/services/IAdNetwork.h"
#include "services/Reward.h"

namespace lumeko {

class AdsHandler : public Singleton<AdsHandler> {
public:
    Event<Reward> ClaimRewards;
    Event<std::string> Failed;
    Event<std::string> ClosedWithoutReward;

    static constexpr const char* kNoVideoMessage = "Unfortunately, there is no loaded video. Try a few minutes later.";
    /// Said instead while the network is still loading a video (soon after a start or after a video).
    static constexpr const char* kVideoLoadingMessage = "The video is still loading. Try again in a few seconds.";
    /// Ad types 3 (interstitial) and 128 (rewarded video).
    static constexpr int kAdTypeMask = 131;

    /// Whether a rewarded video is loaded.
    bool RewarderVideoIsReady() const;
    /// Shows a rewarded video and returns true; with none loaded, shows the alert (that one is loading, when
    /// the network is still at it) and returns false (the caller drops its subscriptions at once; nothing is
    /// raised).
    bool RewarderVideoShowAd();

    // The network's callbacks, on the main thread.
    void OnPermissionResult(AdPermission permission, int result);
    void HandleRewardedAdLoaded(bool inAdvance);
    void HandleRewardedAdFailedToLoad();
    void HandleRewardedAdShowFailed();
    void HandleRewardedAdOpening();
    void HandleRewardedAdRewarded(double amount, const std::string& name);
    void HandleRewardedAdClosed(bool finished);
    void HandleVideoExpired();
    void HandleVideoClicked();

    /// A double in its shortest text form: 10 -> "10", 2.5 -> "2.5".
    static std::string FormatAmount(double amount);

protected:
    void Awake() override;
    void Start() override;

private:
    class Receiver;
    std::shared_ptr<Receiver> receiver_;
    bool videoOnScreen_ = false;
    bool rewardedOnScreen_ = false;
    bool rewardAwaited_ = false;  // closed as finished before its reward arrived
    bool videoLoading_ = false;   // the network is caching a video and has not said how it went
};

}  // namespace lumeko
