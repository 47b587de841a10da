#include "services/AdsHandler.h"

#include "platform/config/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/services/MainThreadRelay.h"
#include "platform/services/ServiceLocator.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"
#include "services/ServiceAlerts.h"

namespace lumeko {

// Receives the network's callbacks on whatever thread it uses and hands each to the main thread, in order.
// The handler is looked up there; once it is gone the callback is dropped.
class AdsHandler::Receiver final : public IAdPermissionListener, public IRewardedVideoListener {
public:
    Receiver(std::shared_ptr<MainThreadRelay> relay, AdsHandler& handler)
        : relay_(std::move(relay)), handler_(&handler) {}

    void OnPermissionResult(AdPermission permission, int result) override {
        Post([permission, result](AdsHandler& h) { h.OnPermissionResult(permission, result); });
    }
    void OnRewardedVideoLoaded(bool inAdvance) override {
        Post([inAdvance](AdsHandler& h) { h.HandleRewardedAdLoaded(inAdvance); });
    }
    void OnRewardedVideoFailedToLoad() override {
        Post([](AdsHandler& h) { h.HandleRewardedAdFailedToLoad(); });
    }
    void OnRewardedVideoShowFailed() override {
        Post([](AdsHandler& h) { h.HandleRewardedAdShowFailed(); });
    }
    void OnRewardedVideoShown() override {
        Post([](AdsHandler& h) { h.HandleRewardedAdOpening(); });
    }
    // The name is captured by value, since the network's string need not outlive the callback.
    void OnRewardedVideoFinished(double amount, const std::string& name) override {
        Post([amount, name](AdsHandler& h) { h.HandleRewardedAdRewarded(amount, name); });
    }
    void OnRewardedVideoClosed(bool finished) override {
        Post([finished](AdsHandler& h) { h.HandleRewardedAdClosed(finished); });
    }
    void OnRewardedVideoExpired() override {
        Post([](AdsHandler& h) { h.HandleVideoExpired(); });
    }
    void OnRewardedVideoClicked() override {
        Post([](AdsHandler& h) { h.HandleVideoClicked(); });
    }

private:
    template <class F>
    void Post(F f) {
        // Capturing the member directly would capture the receiver's this pointer; the local copy
        // keeps the posted task independent of the receiver.
        Ref<AdsHandler> handler = handler_;  // copied here, dereferenced only on the main thread
        relay_->Post([handler, f = std::move(f)] {
            if (AdsHandler* h = handler.Get()) f(*h);
        });
    }

    std::shared_ptr<MainThreadRelay> relay_;
    Ref<AdsHandler> handler_;
};

void AdsHandler::Awake() {
    receiver_ = std::make_shared<Receiver>(MainThreadRelay::Create(), *this);
    ServiceLocator::Ads().RequestPermissions(receiver_);
}

void AdsHandler::Start() {
    IAdNetwork& ads = ServiceLocator::Ads();
    ads.SkipLocationPermissionCheck();
    ads.CacheAutomatically(AdType::kInterstitial, true);
    ads.CacheAutomatically(AdType::kRewardedVideo, true);
    ads.SetRewardedVideoListener(receiver_);
    ads.MuteVideosWhileCallsMuted(true);
    std::optional<std::string> key =
        BuildSettings::HasMain() ? BuildSettings::Main().Get("adNetworkAppKey") : std::nullopt;
    if (!key) {
        Log::Error("no ad network application key in the build settings (adNetworkAppKey): no videos this run");
        return;
    }
    ads.Initialize(*key, kAdTypeMask);
    // The network caches a video from now on: until it says loaded or failed, one is on its way.
    videoLoading_ = true;
}

bool AdsHandler::RewarderVideoIsReady() const { return ServiceLocator::Ads().IsLoaded(AdType::kRewardedVideo); }

bool AdsHandler::RewarderVideoShowAd() {
    IAdNetwork& ads = ServiceLocator::Ads();
    if (ads.IsLoaded(AdType::kRewardedVideo)) {
        ads.Show(AdType::kRewardedVideo);
        return true;
    }
    // Soon after a start (or after a video) the next one is still loading: saying there is none would send
    // the player away for minutes.
    ShowServiceAlert(videoLoading_ ? kVideoLoadingMessage : kNoVideoMessage);
    return false;
}

void AdsHandler::OnPermissionResult(AdPermission permission, int result) {
    const char* name =
        permission == AdPermission::WriteExternalStorage ? "WRITE_EXTERNAL_STORAGE" : "ACCESS_COARSE_LOCATION";
    Log::Info(std::string(name) + (result == 0 ? " permission granted" : " permission grant refused"));
}

void AdsHandler::HandleRewardedAdLoaded(bool) {
    Log::Info("HandleRewardedAdLoaded event received LOADED");
    videoLoading_ = false;
}

void AdsHandler::HandleRewardedAdFailedToLoad() {
    Log::Info("HandleRewardedAdFailedToLoad event received with message:  FAILED");
    videoLoading_ = false;
}

void AdsHandler::HandleRewardedAdShowFailed() {
    Log::Info("HandleRewardedAdOpening event received ShowFailed");
    // Cleared before the event, so a close reported after the failure finds no video on screen and
    // does not raise a second answer.
    videoOnScreen_ = false;
    if (Failed.Count() > 0) Failed.Raise(this, "");
}

void AdsHandler::HandleRewardedAdOpening() {
    Log::Info("HandleRewardedAdOpening event received OPENED");
    // A video closed as finished whose reward never came: its feature must not wait through the next one.
    if (rewardAwaited_) {
        // Cleared before raising, so that a listener finds the old video settled.
        rewardAwaited_ = false;
        if (ClosedWithoutReward.Count() > 0) ClosedWithoutReward.Raise(this, "");
    }
    videoOnScreen_ = true;
    rewardedOnScreen_ = false;
}

void AdsHandler::HandleRewardedAdRewarded(double amount, const std::string& name) {
    Log::Info("HandleRewardedAdRewarded event received for " + FormatAmount(amount) + " " + name);
    // A reward during the video is remembered here, so that the close raises nothing more. After
    // the close videoOnScreen_ is already false and there is nothing left to remember.
    rewardedOnScreen_ = videoOnScreen_;
    rewardAwaited_ = false;
    // The flags are settled first because a listener may act at once: PaidOffer runs its paid
    // action inside this call, and that may ask for another video.
    if (ClaimRewards.Count() > 0) ClaimRewards.Raise(this, Reward{amount, name});
    EventHandler::Instance().logEvent(AnalyticsEvents::WatchARewardedAd());
}

void AdsHandler::HandleRewardedAdClosed(bool finished) {
    Log::Info("HandleRewardedAdClosed event received");
    // Networks report the reward and the close in either order. A close with "finished" before the reward
    // waits for it; a close without it is a close without reward. A feature hears exactly one answer.
    bool withoutReward = videoOnScreen_ && !rewardedOnScreen_ && !finished;
    rewardAwaited_ = videoOnScreen_ && !rewardedOnScreen_ && finished;
    videoOnScreen_ = false;
    rewardedOnScreen_ = false;
    videoLoading_ = true;  // the network caches the next one
    if (withoutReward && ClosedWithoutReward.Count() > 0) ClosedWithoutReward.Raise(this, "");
}

void AdsHandler::HandleVideoExpired() { Log::Info("Video expired"); }

void AdsHandler::HandleVideoClicked() { Log::Info("Video clicked"); }

std::string AdsHandler::FormatAmount(double amount) { return FormatDouble(amount); }

}  // namespace lumeko
