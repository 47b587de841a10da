// RewardedVideoOffer: the smallest member of the pay-by-video pattern, for the ad network's check scene
// ("VideoTest"): a button asks for a video, a watched video counts one reward, and the subscription lasts
// exactly from the request to the first answer (reward, failure, or a close without reward), as every
// video offer's does (RewardedVideoRequest).
//
// Its two counters are fields, so a scene dump shows what a tester's run did.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "services/RewardedVideoRequest.h"

namespace lumeko {

class RewardedVideoOffer : public Component {
public:
    int rewardsGranted = 0;  ///< videos watched to their end through this offer
    int requests = 0;        ///< presses that found a video and waited for it

    /// The video way: bound to the offer's button.
    void ViewVideo();
    /// Whether the offer is waiting for an answer of the ad handler.
    bool subscribed() const { return request_.waiting(); }

protected:
    void OnDestroy() override { request_.Drop(); }

private:
    void Granted();

    RewardedVideoRequest request_{[this] { Granted(); }, [] { Log::Info("video offer: no reward"); }};
};

}  // namespace lumeko
