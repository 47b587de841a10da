/*
 * Runs one video request at a time: ViewVideo subscribes to the ad handler's events and asks for a
 * video, and the first answer unsubscribes before it is counted or logged. subscribed_ ties the
 * steps together, barring a second request and telling OnDestroy whether handlers remain.
 */
#include "services/RewardedVideoOffer.h"

#include "platform/engine/Log.h"
#include "services/AdsHandler.h"

namespace lumeko {

void RewardedVideoOffer::ViewVideo() {
    // A second press while a video is under way must not subscribe twice: one video, one reward.
    if (subscribed_) return;
    // Subscribed before the request, so that an answer raised during the call still finds its
    // handlers; a refusal undoes it and leaves requests as it was.
    AddHandler();
    if (!AdsHandler::Instance().RewarderVideoShowAd()) {
        RemoveHandler();
        return;
    }
    ++requests;
}

void RewardedVideoOffer::AddHandler() {
    AdsHandler& ads = AdsHandler::Instance();
    ads.ClaimRewards.Add(this, &RewardedVideoOffer::Instance_ClaimRewards);
    ads.Failed.Add(this, &RewardedVideoOffer::Instance_Failed);
    // A close without reward ends like a failure, so both share one handler.
    ads.ClosedWithoutReward.Add(this, &RewardedVideoOffer::Instance_Failed);
    subscribed_ = true;
}

void RewardedVideoOffer::RemoveHandler() {
    if (!AdsHandler::Exists()) return;
    AdsHandler& ads = AdsHandler::Instance();
    ads.ClaimRewards.Remove(this, &RewardedVideoOffer::Instance_ClaimRewards);
    ads.Failed.Remove(this, &RewardedVideoOffer::Instance_Failed);
    ads.ClosedWithoutReward.Remove(this, &RewardedVideoOffer::Instance_Failed);
    subscribed_ = false;
}

void RewardedVideoOffer::Instance_ClaimRewards(Object*, Reward) {
    RemoveHandler();
    ++rewardsGranted;
    Log::Info("video offer: reward granted (" + std::to_string(rewardsGranted) + ")");
}

void RewardedVideoOffer::Instance_Failed(Object*, std::string) {
    RemoveHandler();
    Log::Info("video offer: no reward");
}

void RewardedVideoOffer::OnDestroy() {
    if (subscribed_) RemoveHandler();
}

}  // namespace lumeko
