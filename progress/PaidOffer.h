// PaidOffer: the one way the game sells something for gems or for a watched rewarded video (a level skip,
// extra coins, a hint spot, a chapter, the doubling of a win's gems). The owner gives the paid action; the
// offer logs the purchase event, takes the gems or waits for the video, and runs the action once per
// payment. The spend and everything the action saves are committed as one store transaction, as are the
// saves of an action paid by video: a kill or a failed save never keeps the gems without what they bought.
//
// A video subscription lasts from the request to the first answer of the ad handler (RewardedVideoRequest).
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "services/EventHandler.h"
#include "services/RewardedVideoRequest.h"

namespace lumeko {

class PaidOffer {
public:
    explicit PaidOffer(std::function<void()> paidAction) : paidAction_(std::move(paidAction)) {}
    PaidOffer(const PaidOffer&) = delete;
    PaidOffer& operator=(const PaidOffer&) = delete;

    /// The gem way: reads the balance once and logs `purchase(balance)` (on every press, paid or not), then
    /// spends `price` gems of that balance and runs the action. False, with nothing spent, when the balance
    /// is short or the spending fails.
    bool PayWithGems(int price, const std::function<AnalyticsEvent(int userGems)>& purchase);
    /// The video way: logs `purchase`, subscribes and asks for a video; with none to show, unsubscribes at
    /// once (the ad handler has told the player). The action runs when the video is watched to its end.
    void PayWithVideo(const AnalyticsEvent& purchase);
    /// Whether a video answer is awaited.
    bool waiting() const { return video_.waiting(); }
    /// Forgets the awaited answer.
    void Drop() { video_.Drop(); }

private:
    void RunPaidAction();

    std::function<void()> paidAction_;
    RewardedVideoRequest video_{[this] { RunPaidAction(); }};
};

}  // namespace lumeko
