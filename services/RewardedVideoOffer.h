// RewardedVideoOffer: the smallest member of the pay-by-video pattern, for the ad network's check scene
// ("VideoTest"): a button asks for a video, a watched video counts one reward, and the subscription lasts
// exactly from the request to the first answer (reward, failure, or a close without reward).
//
// Its two counters are fields, so a scene dump shows what a tester's run did.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "services/Reward.h"

namespace lumeko {

class RewardedVideoOffer : public Component {
public:
    int rewardsGranted = 0;  ///< videos watched to their end through this offer
    int requests = 0;        ///< presses that found a video and waited for it

    /// The video way: bound to the offer's button.
    void ViewVideo();
    /// Whether the offer is waiting for an answer of the ad handler.
    bool subscribed() const { return subscribed_; }

protected:
    void OnDestroy() override;

private:
    void AddHandler();
    void RemoveHandler();
    void Instance_ClaimRewards(Object* sender, Reward e);
    void Instance_Failed(Object* sender, std::string e);

    bool subscribed_ = false;
};

}  // namespace lumeko
