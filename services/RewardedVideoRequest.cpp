/*
 * Keeps three handlers on the shared ad handler in step with subscribed_: Ask adds them, and an
 * answer, a refused request or the destructor removes them through Drop.
 */
#include "services/RewardedVideoRequest.h"

#include "services/AdsHandler.h"

namespace lumeko {

bool RewardedVideoRequest::Ask() {
    // A press while a video is under way asks for nothing more: that video's answer serves both presses.
    if (subscribed_) return true;
    AdsHandler& ads = AdsHandler::Instance();
    ads.ClaimRewards.Add(this, &RewardedVideoRequest::Instance_ClaimRewards);
    ads.Failed.Add(this, &RewardedVideoRequest::Instance_Failed);
    ads.ClosedWithoutReward.Add(this, &RewardedVideoRequest::Instance_Failed);
    // Set before the show call, so an answer given during that call finds the flag true and its
    // Drop removes the handlers.
    subscribed_ = true;
    if (ads.RewarderVideoShowAd()) return true;
    Drop();
    return false;
}

void RewardedVideoRequest::Drop() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (!AdsHandler::Exists()) return;
    AdsHandler& ads = AdsHandler::Instance();
    ads.ClaimRewards.Remove(this, &RewardedVideoRequest::Instance_ClaimRewards);
    ads.Failed.Remove(this, &RewardedVideoRequest::Instance_Failed);
    ads.ClosedWithoutReward.Remove(this, &RewardedVideoRequest::Instance_Failed);
}

void RewardedVideoRequest::Instance_ClaimRewards(Object*, Reward) {
    // Dropping first lets onReward_ ask again; with subscribed_ still true, that Ask would return
    // without requesting a video.
    Drop();
    onReward_();
}

void RewardedVideoRequest::Instance_Failed(Object*, std::string) {
    Drop();
    if (onNoReward_) onNoReward_();
}

}  // namespace lumeko
