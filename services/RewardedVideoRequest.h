// RewardedVideoRequest: the video way of paying, its subscription kept in one place. Ask() subscribes to the
// ad handler's three answers and asks for a video; the first answer to come (the reward, a failure, or the
// video closed without reward) drops the subscription, and a watched video runs the reward once. A request
// while one is awaited asks for nothing more, and the subscription is also dropped when the request is
// destroyed (its owner leaves with its scene), so a video never reaches a stale or doubled subscriber.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "services/Reward.h"

namespace lumeko {

class Object;

class RewardedVideoRequest {
public:
    /// onReward runs once per watched video, after the subscription is dropped (it may leave the scene or
    /// ask again); onNoReward, when given, runs on a failure or a close without reward.
    explicit RewardedVideoRequest(std::function<void()> onReward, std::function<void()> onNoReward = {})
        : onReward_(std::move(onReward)), onNoReward_(std::move(onNoReward)) {}
    RewardedVideoRequest(const RewardedVideoRequest&) = delete;
    RewardedVideoRequest& operator=(const RewardedVideoRequest&) = delete;
    ~RewardedVideoRequest() { Drop(); }

    /// Asks for a video unless one is awaited. False when none can be shown (the ad handler has told the
    /// player): nothing stays subscribed.
    bool Ask();
    /// Whether an answer of the ad handler is awaited.
    bool waiting() const { return subscribed_; }
    /// Forgets the awaited answer.
    void Drop();

private:
    void Instance_ClaimRewards(Object* sender, Reward e);
    void Instance_Failed(Object* sender, std::string e);

    std::function<void()> onReward_;
    std::function<void()> onNoReward_;
    bool subscribed_ = false;
};

}  // namespace lumeko
