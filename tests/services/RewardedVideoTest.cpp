// The rewarded video from the game's side: subscriptions around a request, the three answers, the alert.
#include <future>
#include <thread>

#include "platform/engine/GameObject.h"
#include "services/AdsHandler.h"
#include "services/AdsInit.h"
#include "services/RewardedVideoOffer.h"
#include "services/ServicesInit.h"
#include "tests/services/ServicesFixture.h"

namespace lumeko {
namespace {

// Plays rewarded videos in simulated time and checks what the game sees of them: the subscriptions
// held, the rewards granted, the alerts, the journal and the captured log. Most tests start the
// network with StartAds, press through a RewardedVideoOffer or ask AdsHandler directly, and call
// Run so that the answer can arrive. The services must be installed before AdsInit gets its first
// frame, because the JSON passed in decides how loading, showing and permissions turn out. Two
// tests go round that network: one installs its own, which calls back from another thread, and one
// calls the handler's callbacks by hand.
class RewardedVideo : public test::ServicesFixture {
protected:
    // A scene with the starter component; the video has loaded when this returns.
    void StartAds(const std::string& servicesJson = "") {
        Install(servicesJson);
        GameObject::Create("Ads").AddComponent<AdsInit>();
        // Long enough for the load to finish; after 1 second it is still under way, as a later
        // test relies on.
        Run(3.1);
    }
    RewardedVideoOffer& Offer() {
        // Created on first use, so a test chooses when the offer appears, and later calls return
        // the same one with its counters intact.
        if (!offer_) offer_ = &GameObject::Create("Offer").AddComponent<RewardedVideoOffer>();
        return *offer_;
    }
    // Matches whole lines over everything captured so far, so the text must be exact, down to
    // double spaces.
    int Count(const std::string& line) const {
        auto lines = Log::Captured();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    RewardedVideoOffer* offer_ = nullptr;
};

// A subscriber that notes when it ran, and whether "watchARewardedAd" had been logged by then.
struct Subscriber {
    std::string name;
    std::vector<std::string>* calls;
    const test::ServicesFixture* fixture;
    // A function rather than a copy of the lines, because the journal has to be read at the moment
    // the reward arrives.
    std::function<std::vector<std::string>()> journal;
    void OnReward(Object*, Reward r) {
        bool logged = false;
        // A substring search, so the event counts whichever service's prefix the line carries.
        for (const auto& l : journal()) logged = logged || l.find("watchARewardedAd") != std::string::npos;
        calls->push_back(name + " " + AdsHandler::FormatAmount(r.amount) + " " + r.name +
                         (logged ? " after" : " before"));
    }
};

TEST_F(RewardedVideo, AFinishedVideoRunsTheSubscribersInOrderBeforeWatchARewardedAd) {
    StartAds();
    EXPECT_EQ(Count("WRITE_EXTERNAL_STORAGE permission granted"), 1);
    EXPECT_EQ(Count("ACCESS_COARSE_LOCATION permission granted"), 1);
    EXPECT_EQ(Count("HandleRewardedAdLoaded event received LOADED"), 1);
    std::vector<std::string> calls;
    auto journal = [this] { return Journal(); };
    Subscriber first{"first", &calls, this, journal}, second{"second", &calls, this, journal};
    AdsHandler& ads = AdsHandler::Instance();
    // The order of these two calls is the order expected in the results below.
    ads.ClaimRewards.Add(&first, &Subscriber::OnReward);
    ads.ClaimRewards.Add(&second, &Subscriber::OnReward);

    ASSERT_TRUE(ads.RewarderVideoShowAd());
    Run(5.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 10 gems before", "second 10 gems before"}));
    // The subscribers noted "before", so finding the event now proves that it was logged after
    // both had run.
    EXPECT_TRUE(Has(Journal(), "attribution watchARewardedAd"));
    // The network's three lines of the video, each once and in this order.
    std::vector<std::string> videoLines;
    // Keeps the lines that start with the handler's prefix, except the loaded line, which belongs
    // to loading a video and not to playing one.
    for (const std::string& l : Log::Captured())
        if (l.rfind("HandleRewardedAd", 0) == 0 && l != "HandleRewardedAdLoaded event received LOADED")
            videoLines.push_back(l);
    EXPECT_EQ(videoLines, (std::vector<std::string>{"HandleRewardedAdOpening event received OPENED",
                                                    "HandleRewardedAdRewarded event received for 10 gems",
                                                    "HandleRewardedAdClosed event received"}));
    // Both subscribers are locals registered by address, so they must come off the event before
    // they go out of scope.
    ads.ClaimRewards.Remove(&first, &Subscriber::OnReward);
    ads.ClaimRewards.Remove(&second, &Subscriber::OnReward);
}

TEST_F(RewardedVideo, AVideoClosedEarlyLeavesNoSubscriberAndTheNextRewardCountsOnce) {
    StartAds();
    RewardedVideoOffer& offer = Offer();
    offer.ViewVideo();
    EXPECT_TRUE(offer.subscribed());
    offer.ViewVideo();  // a second press while the video plays asks for nothing more
    EXPECT_EQ(offer.requests, 1);
    // Stops partway, since a video needs about 5 seconds to reach its end and CloseVideo must find
    // one still playing.
    Run(2);
    ASSERT_TRUE(services->overlays->CloseVideo());
    Run(0.1);
    EXPECT_FALSE(offer.subscribed());
    // The offer listens to all three events, and any one answer has to take it off all of them.
    EXPECT_EQ(AdsHandler::Instance().ClaimRewards.Count(), 0u);
    EXPECT_EQ(AdsHandler::Instance().Failed.Count(), 0u);
    EXPECT_EQ(AdsHandler::Instance().ClosedWithoutReward.Count(), 0u);
    EXPECT_EQ(offer.rewardsGranted, 0);
    EXPECT_FALSE(Has(Journal(), "attribution watchARewardedAd"));

    Run(3.1);  // the next video loads
    offer.ViewVideo();
    Run(5.1);
    // A subscription left over from the video closed early would make this 2.
    EXPECT_EQ(offer.rewardsGranted, 1);
    EXPECT_FALSE(offer.subscribed());
}

TEST_F(RewardedVideo, ASecondPressWhileTheVideoIsPendingKeepsTheOneSubscription) {
    StartAds();
    RewardedVideoOffer& offer = Offer();
    AdsHandler& ads = AdsHandler::Instance();
    offer.ViewVideo();
    offer.ViewVideo();  // the network has no second video to show: the first one is on its way
    Run(1);
    offer.ViewVideo();  // and while it plays
    EXPECT_TRUE(alerts.empty()) << "the pending video is the answer, not \"no loaded video\"";
    EXPECT_TRUE(offer.subscribed());
    EXPECT_EQ(ads.ClaimRewards.Count(), 1u);
    EXPECT_EQ(ads.Failed.Count(), 1u);
    EXPECT_EQ(ads.ClosedWithoutReward.Count(), 1u);
    EXPECT_EQ(offer.requests, 1);

    Run(5);  // watched to its end
    EXPECT_EQ(offer.rewardsGranted, 1);
    EXPECT_FALSE(offer.subscribed());
    // The counts are unsigned, so a sum of zero means that each of them is zero.
    EXPECT_EQ(ads.ClaimRewards.Count() + ads.Failed.Count() + ads.ClosedWithoutReward.Count(), 0u);
}

TEST_F(RewardedVideo, WithoutALoadedVideoEachRequestShowsTheAlertAndRaisesNothing) {
    Install();
    RewardedVideoOffer& offer = Offer();
    offer.ViewVideo();  // before the handler's first frame: the network has not even started
    Run(0.1);
    offer.ViewVideo();  // started: its first video is on its way
    // The same press gets two different answers: no video before the network has started, and a
    // loading message once it has.
    EXPECT_EQ(alerts, (std::vector<std::string>{AdsHandler::kNoVideoMessage, AdsHandler::kVideoLoadingMessage}));
    // Spells out the text itself, since comparing with the constant alone would not notice a
    // change of wording.
    EXPECT_EQ(alerts[0], "Unfortunately, there is no loaded video. Try a few minutes later.");
    EXPECT_FALSE(offer.subscribed());
    // A press that ends in an alert is not counted as a request.
    EXPECT_EQ(offer.requests, 0);
}

// Right after a cold start the first video is still loading: the player is told so, not sent away for
// minutes; once it has loaded it plays, and a network that could not load one says there is none.
TEST_F(RewardedVideo, ARequestWhileTheFirstVideoLoadsSaysItIsLoading) {
    Install();
    GameObject::Create("Ads").AddComponent<AdsInit>();
    Run(1);  // started, the video not loaded yet
    RewardedVideoOffer& offer = Offer();
    offer.ViewVideo();
    EXPECT_EQ(alerts, (std::vector<std::string>{AdsHandler::kVideoLoadingMessage}));
    EXPECT_FALSE(offer.subscribed());
    // Together with the 1 second above this makes 3.1, the same wait that StartAds uses.
    Run(2.1);
    offer.ViewVideo();
    EXPECT_EQ(alerts.size(), 1u) << "loaded: the video plays";
    EXPECT_TRUE(offer.subscribed());
}

TEST_F(RewardedVideo, ANetworkThatCouldNotLoadAVideoSaysThereIsNone) {
    StartAds(R"({"ads": {"load": "noFill"}})");
    // The load has already failed by now, so the answer is that there is no video, not that one is
    // loading.
    Offer().ViewVideo();
    EXPECT_EQ(alerts, (std::vector<std::string>{AdsHandler::kNoVideoMessage}));
}

TEST_F(RewardedVideo, AShowFailureRaisesFailedWithTheEmptyText) {
    StartAds(R"({"ads": {"show": "fail"}})");
    RewardedVideoOffer& offer = Offer();
    offer.ViewVideo();
    // The failure is not reported inside the press: the offer is still subscribed here and hears
    // of it during the short Run below.
    EXPECT_TRUE(offer.subscribed());
    Run(0.1);
    EXPECT_FALSE(offer.subscribed());
    EXPECT_EQ(Count("HandleRewardedAdOpening event received ShowFailed"), 1);
    EXPECT_EQ(Count("video offer: no reward"), 1);
}

TEST_F(RewardedVideo, LoadFailuresAndRefusedPermissionsAreOnlyLogged) {
    StartAds(R"({"ads": {"load": "noFill", "permissions": "refused"}})");
    EXPECT_EQ(Count("HandleRewardedAdFailedToLoad event received with message:  FAILED"), 1);
    EXPECT_EQ(Count("WRITE_EXTERNAL_STORAGE permission grant refused"), 1);
    EXPECT_EQ(Count("ACCESS_COARSE_LOCATION permission grant refused"), 1);
    EXPECT_FALSE(AdsHandler::Instance().RewarderVideoIsReady());
}

TEST(RewardAmountTest, UsesTheShortestTextOfTheNumber) {
    EXPECT_EQ(AdsHandler::FormatAmount(10), "10");
    EXPECT_EQ(AdsHandler::FormatAmount(0), "0");
    EXPECT_EQ(AdsHandler::FormatAmount(2.5), "2.5");
    // 0.1 has no exact binary form, so printing it with full precision would add a tail of digits.
    EXPECT_EQ(AdsHandler::FormatAmount(0.1), "0.1");
}

// Real services call back on threads of their own.
class ThreadedNetwork final : public IAdNetwork {
public:
    void RequestPermissions(std::shared_ptr<IAdPermissionListener>) override {}
    void SkipLocationPermissionCheck() override {}
    void CacheAutomatically(int, bool) override {}
    void SetRewardedVideoListener(std::shared_ptr<IRewardedVideoListener> l) override { listener = std::move(l); }
    void MuteVideosWhileCallsMuted(bool) override {}
    void Initialize(const std::string&, int) override {}
    // Reports a video at once, so the test needs no loading time before it asks for one.
    bool IsLoaded(int) const override { return true; }
    void Show(int) override {
        // The thread holds its own shared pointer to the listener, which keeps the listener alive
        // through all three callbacks.
        std::thread t([l = listener, this] {
            callbackThread = std::this_thread::get_id();
            l->OnRewardedVideoShown();
            l->OnRewardedVideoFinished(3, "coins");
            l->OnRewardedVideoClosed(true);
        });
        // Joining here means that every callback has returned before Show does, so the test can
        // read callbackThread without a race.
        t.join();
    }
    std::shared_ptr<IRewardedVideoListener> listener;
    std::thread::id callbackThread;
};

struct ThreadNoter {
    std::thread::id ranOn;
    int calls = 0;
    void OnReward(Object*, Reward) {
        ranOn = std::this_thread::get_id();
        ++calls;
    }
};

TEST_F(RewardedVideo, CallbacksFromAnotherThreadAreHandledOnTheMainThread) {
    auto network = std::make_shared<ThreadedNetwork>();
    ServiceSet set;
    set.ads = network;
    ServiceLocator::Install(set);
    GameObject::Create("Ads").AddComponent<AdsInit>();
    // Gives AdsInit its first frame, in which the listener reaches the network; Show calls through
    // that listener.
    Run(0.1);
    ThreadNoter noter;
    AdsHandler::Instance().ClaimRewards.Add(&noter, &ThreadNoter::OnReward);
    ASSERT_TRUE(AdsHandler::Instance().RewarderVideoShowAd());
    // Confirms that the callbacks really came from another thread, without which the checks below
    // would prove nothing.
    EXPECT_NE(network->callbackThread, std::this_thread::get_id());
    EXPECT_EQ(noter.calls, 0) << "nothing may run on the network's thread";
    // One frame is enough to deliver the waiting reward on the main thread.
    Run(1.0 / 60);
    EXPECT_EQ(noter.calls, 1);
    EXPECT_EQ(noter.ranOn, std::this_thread::get_id());
    AdsHandler::Instance().ClaimRewards.Remove(&noter, &ThreadNoter::OnReward);
}

// Networks report a watched video's reward and its close in either order; a feature hears one answer.
struct AnswerCounter {
    int rewards = 0, closes = 0;
    void OnReward(Object*, Reward) { ++rewards; }
    void OnClosed(Object*, std::string) { ++closes; }
};

TEST_F(RewardedVideo, TheAnswerComesFromWhatTheNetworkSaysInEitherOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> callbacks;  // "open", "reward", "close finished", "close early"
        int rewards, closes;
    };
    // A close reported as finished raises nothing by itself, because the reward may still follow.
    // In the last case it never does, and the next opening settles the old video as closed without
    // reward, giving 0 rewards and 1 close.
    const Case cases[] = {
        {"reward, then close", {"open", "reward", "close finished"}, 1, 0},
        {"close as finished, then reward", {"open", "close finished", "reward"}, 1, 0},
        {"closed early", {"open", "close early"}, 0, 1},
        {"closed as finished, the reward never came, the next video opens", {"open", "close finished", "open"}, 0, 1},
    };
    Install();
    AdsHandler& ads = AdsHandler::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerCounter counter;
        ads.ClaimRewards.Add(&counter, &AnswerCounter::OnReward);
        ads.ClosedWithoutReward.Add(&counter, &AnswerCounter::OnClosed);
        // These calls act at once on the calling thread, so the counters can be read without a Run
        // in between.
        for (const std::string& step : c.callbacks) {
            if (step == "open") ads.HandleRewardedAdOpening();
            if (step == "reward") ads.HandleRewardedAdRewarded(10, "gems");
            if (step == "close finished") ads.HandleRewardedAdClosed(true);
            if (step == "close early") ads.HandleRewardedAdClosed(false);
        }
        EXPECT_EQ(counter.rewards, c.rewards);
        EXPECT_EQ(counter.closes, c.closes);
        ads.ClaimRewards.Remove(&counter, &AnswerCounter::OnReward);
        ads.ClosedWithoutReward.Remove(&counter, &AnswerCounter::OnClosed);
        // The last case ends with a second video open. Closing it after the counter has been
        // removed settles it without adding to the counts.
        ads.HandleRewardedAdClosed(false);  // nothing left pending for the next case
    }
}

}  // namespace
}  // namespace lumeko
