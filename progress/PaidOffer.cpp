#include "progress/PaidOffer.h"

#include "progress/GemController.h"
#include "services/AdsHandler.h"

namespace lumeko {

bool PaidOffer::PayWithGems(const AnalyticsEvent& purchase, int price) {
    EventHandler::Instance().logEvent(purchase);
    GemController& gems = GemController::Instance();
    if (gems.GetGemNumbers() < price) return false;
    if (!gems.UseGems(price)) return false;
    paidAction_();
    return true;
}

void PaidOffer::PayWithVideo(const AnalyticsEvent& purchase) {
    EventHandler::Instance().logEvent(purchase);
    // A press while a video is under way asks for nothing more: that video's answer serves both presses.
    if (subscribed_) return;
    Subscribe();
    if (!AdsHandler::Instance().RewarderVideoShowAd()) Drop();
}

void PaidOffer::Subscribe() {
    AdsHandler& ads = AdsHandler::Instance();
    ads.ClaimRewards.Add(this, &PaidOffer::Instance_ClaimRewards);
    ads.Failed.Add(this, &PaidOffer::Instance_Failed);
    ads.ClosedWithoutReward.Add(this, &PaidOffer::Instance_Failed);
    subscribed_ = true;
}

void PaidOffer::Drop() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (!AdsHandler::Exists()) return;
    AdsHandler& ads = AdsHandler::Instance();
    ads.ClaimRewards.Remove(this, &PaidOffer::Instance_ClaimRewards);
    ads.Failed.Remove(this, &PaidOffer::Instance_Failed);
    ads.ClosedWithoutReward.Remove(this, &PaidOffer::Instance_Failed);
}

void PaidOffer::Instance_ClaimRewards(Object*, Reward) {
    // Unsubscribed before the action, which may leave the scene or ask for another video.
    Drop();
    paidAction_();
}

void PaidOffer::Instance_Failed(Object*, std::string) { Drop(); }

}  // namespace lumeko
