#include "services/RewardedVideoOffer.h"

#include <string>

#include "platform/engine/Log.h"

namespace lumeko {

void RewardedVideoOffer::ViewVideo() {
    // A second press while a video is under way is no new request: one video, one reward.
    if (request_.waiting()) return;
    if (request_.Ask()) ++requests;
}

void RewardedVideoOffer::Granted() {
    ++rewardsGranted;
    Log::Info("video offer: reward granted (" + std::to_string(rewardsGranted) + ")");
}

}  // namespace lumeko
