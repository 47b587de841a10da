// PaidOffer: the one way the game sells something for gems or for a watched rewarded video (a level skip,
// extra coins, a hint spot, the doubling of a win's gems). The owner gives the paid action; the offer logs
// the purchase event, takes the gems or waits for the video, and runs the action once per payment.
//
// A video subscription lasts from the request to the first answer of the ad handler: the reward, a
// failure, or the video closed without reward. It is also dropped when the offer is destroyed (its owner
// leaves with its scene), and a request while one is awaited subscribes nothing more, so a watched video grants
// its action exactly once and never reaches a stale or doubled subscription. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "services/EventHandler.h"
#include "services/Reward.h"

namespace lumeko {

class PaidOffer {
public:
    explicit PaidOffer(std::function<void()> paidAction) : paidAction_(std::move(paidAction)) {}
    PaidOffer(const PaidOffer&) = delete;
    PaidOffer& operator=(const PaidOffer&) = delete;
    ~PaidOffer() { Drop(); }

    /// The gem way: logs `purchase` (on every press, paid or not), then spends `price` gems and runs the
    /// action. False, with nothing spent, when the balance is short or the spending fails.
    bool PayWithGems(const AnalyticsEvent& purchase, int price);
    /// The video way: logs `purchase`, subscribes and asks for a video; with none to show, unsubscribes at
    /// once (the ad handler has told the player). The action runs when the video is watched to its end.
    void PayWithVideo(const AnalyticsEvent& purchase);
    /// Whether a video answer is awaited.
    bool waiting() const { return subscribed_; }
    /// Forgets the awaited answer.
    void Drop();

private:
    void Subscribe();
    void Instance_ClaimRewards(Object* sender, Reward e);
    void Instance_Failed(Object* sender, std::string e);

    std::function<void()> paidAction_;
    bool subscribed_ = false;
};

}  // namespace lumeko
