// The local stand-ins on their own: the ad network's video, the games service, push spool, journal.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/EventJournal.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalGamesService.h"
#include "platform/services/LocalPushMessaging.h"
#include "platform/services/MainThreadRelay.h"
#include "platform/services/RewardedVideoPlayback.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

namespace fs = std::filesystem;
const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// A worker the test drives by hand: time moves only when the test says so.
class ManualWorker final : public ServiceWorker {
public:
    // Stores the due time on the worker's own clock, so work queued from inside a callback counts
    // from the time already advanced to: After(3) called during a jump to 3 falls due at 6.
    void After(double delay, std::function<void()> work) override { items.push_back({now + delay, std::move(work)}); }
    void Stop() override { items.clear(); }
    // Moves the clock in one jump and then runs what has fallen due, in the order it was queued
    // rather than by due time. Work that queues itself again is measured from the new time: a 30 s
    // repeat due at 30 runs once in Advance(100) and is next due at 130. Work that kept requeueing
    // itself with no delay would never let this return.
    void Advance(double seconds) {
        now += seconds;
        for (bool ran = true; ran;) {
            ran = false;
            // The 1e-9 slack absorbs rounding, so that steps such as 2.9 and 0.1 reach an item due
            // at 3 even if their sum falls a hair short.
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].due <= now + 1e-9) {
                    // Taken out of the list before it runs, because the work may call After, which
                    // can reallocate the vector, or Stop, which empties it.
                    auto work = std::move(items[i].work);
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                    work();
                    ran = true;
                    break;
                }
        }
    }
    struct Item {
        double due;
        std::function<void()> work;
    };
    std::vector<Item> items;
    double now = 0;
};

// Turns the callbacks into text so that a test compares the whole sequence at once, which catches
// wrong order and repeated calls as well as missing ones.
class RecordingListener final : public IRewardedVideoListener {
public:
    void OnRewardedVideoLoaded(bool) override { calls.push_back("loaded"); }
    void OnRewardedVideoFailedToLoad() override { calls.push_back("failedToLoad"); }
    void OnRewardedVideoShowFailed() override { calls.push_back("showFailed"); }
    void OnRewardedVideoShown() override { calls.push_back("shown"); }
    void OnRewardedVideoFinished(double amount, const std::string& name) override {
        calls.push_back("finished " + std::to_string(static_cast<int>(amount)) + " " + name);
    }
    void OnRewardedVideoClosed(bool finished) override {
        calls.push_back(finished ? "closed finished" : "closed early");
    }
    void OnRewardedVideoExpired() override { calls.push_back("expired"); }
    void OnRewardedVideoClicked() override { calls.push_back("clicked"); }
    std::vector<std::string> calls;
};

struct AdFixture {
    // The member initializers have run before this body, so worker, overlays and listener exist
    // when the network is built. The listener is set before a test calls Initialize, so it hears
    // the first load.
    explicit AdFixture(ServicesConfig::Ads config = {}) {
        ads = std::make_shared<LocalAdNetwork>(worker, config, overlays);
        ads->SetRewardedVideoListener(listener);
    }
    std::shared_ptr<ManualWorker> worker = std::make_shared<ManualWorker>();
    std::shared_ptr<ServiceOverlays> overlays = ServiceOverlays::Manual();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::shared_ptr<LocalAdNetwork> ads;
};

TEST(LocalAdNetworkTest, LoadsAfterItsDelayAndPlaysTheVideoToItsReward) {
    AdFixture f;
    f.ads->Initialize(kKey, 131);
    f.worker->Advance(2.9);
    EXPECT_FALSE(f.ads->IsLoaded(AdType::kRewardedVideo));
    f.worker->Advance(0.1);
    ASSERT_TRUE(f.ads->IsLoaded(AdType::kRewardedVideo));
    EXPECT_FALSE(f.ads->IsLoaded(AdType::kInterstitial));

    f.ads->Show(AdType::kRewardedVideo);
    ASSERT_NE(f.overlays->video(), nullptr);
    EXPECT_FALSE(f.ads->IsLoaded(AdType::kRewardedVideo));  // a shown video is used up
    EXPECT_EQ(f.overlays->video()->CountdownText(), "Reward in 5 s");
    // 299 frames of 1/60 s make about 4.98 s, which leaves a fraction of a second that still shows
    // as 1; the 300th frame completes the 5 s.
    for (int i = 0; i < 299; ++i) f.overlays->Advance(1.0 / 60);
    EXPECT_EQ(f.overlays->video()->countdown(), 1);
    EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"loaded", "shown"}));
    f.overlays->Advance(1.0 / 60);
    EXPECT_EQ(f.overlays->video(), nullptr);
    // The reward is reported before the close, so a listener already has it when
    // OnRewardedVideoClosed(true) arrives.
    EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"loaded", "shown", "finished 10 gems", "closed finished"}));

    // The next video is on its way without being asked for.
    f.worker->Advance(3);
    EXPECT_TRUE(f.ads->IsLoaded(AdType::kRewardedVideo));
}

// Closes 2 s into a 5 s video. The second CloseVideo returns false because there is no video left
// to close.
TEST(LocalAdNetworkTest, ClosingEarlyGivesNoReward) {
    AdFixture f;
    f.ads->Initialize(kKey, 131);
    f.worker->Advance(3);
    f.ads->Show(AdType::kRewardedVideo);
    f.overlays->Advance(2);
    f.overlays->ClickVideo();
    EXPECT_TRUE(f.overlays->CloseVideo());
    EXPECT_FALSE(f.overlays->CloseVideo());
    // Runs well past the video's full length: a closed video must not go on to pay its reward or
    // close again.
    f.overlays->Advance(10);
    EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"loaded", "shown", "clicked", "closed early"}));
}

TEST(LocalAdNetworkTest, FailuresAsConfigured) {
    {
        ServicesConfig::Ads noFill;
        noFill.load = ServicesConfig::Ads::Load::NoFill;
        AdFixture f(noFill);
        f.ads->Initialize(kKey, 131);
        f.worker->Advance(3);
        EXPECT_EQ(f.listener->calls, std::vector<std::string>{"failedToLoad"});
        f.worker->Advance(30);  // the network tries again on its own
        EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"failedToLoad", "failedToLoad"}));
        EXPECT_FALSE(f.ads->IsLoaded(AdType::kRewardedVideo));
    }
    {
        ServicesConfig::Ads showFails;
        showFails.showFails = true;
        AdFixture f(showFails);
        f.ads->Initialize(kKey, 131);
        f.worker->Advance(3);
        f.ads->Show(AdType::kRewardedVideo);
        EXPECT_EQ(f.overlays->video(), nullptr);
        // No time passes, but work queued without delay runs, so a callback handed to the worker
        // has arrived before the list is checked.
        f.worker->Advance(0);
        EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"loaded", "showFailed"}));
    }
    {
        Log::StartCapture();
        AdFixture f;
        // A refused key means no load, no listener call and a single log line; waiting 10 s, well
        // past the 3 s load time, shows that nothing comes later.
        f.ads->Initialize("0123", 131);
        f.worker->Advance(10);
        EXPECT_FALSE(f.ads->IsLoaded(AdType::kRewardedVideo));
        EXPECT_TRUE(f.listener->calls.empty());
        auto lines = Log::Captured();
        Log::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].find("0123"), std::string::npos) << "the key must never be logged";
    }
}

TEST(LocalAdNetworkTest, AnswersThePermissionRequest) {
    struct Permissions : IAdPermissionListener {
        void OnPermissionResult(AdPermission p, int r) override { results.emplace_back(p, r); }
        std::vector<std::pair<AdPermission, int>> results;
    };
    ServicesConfig::Ads refused;
    refused.permissionsGranted = false;
    for (bool granted : {true, false}) {
        AdFixture f(granted ? ServicesConfig::Ads{} : refused);
        auto p = std::make_shared<Permissions>();
        f.ads->RequestPermissions(p);
        f.worker->Advance(0);
        // These are the values Android uses for permission results: 0 for granted, -1 for denied.
        int expected = granted ? 0 : -1;
        EXPECT_EQ(p->results,
                  (std::vector<std::pair<AdPermission, int>>{{AdPermission::WriteExternalStorage, expected},
                                                             {AdPermission::AccessCoarseLocation, expected}}));
    }
}

std::vector<AchievementDefinition> TwoAchievements() {
    return {{"AAAAAAAAAAAAAAAAA1", "First", "one"}, {"AAAAAAAAAAAAAAAAA2", "Second", "two"}};
}

// A service object stands for one run of the game. The second is built over the same state file
// and is not signed in, so the unlock it knows about can only have come from that file.
TEST(LocalGamesServiceTest, SignsInReportsAndKeepsUnlocksAcrossRuns) {
    testing::TempDir dir;
    fs::path state = dir.path() / "games-service.json";
    auto worker = std::make_shared<ManualWorker>();
    auto overlays = ServiceOverlays::Manual();
    std::vector<std::string> warnings;
    {
        auto games = std::make_shared<LocalGamesService>(worker, ServicesConfig::Games{}, TwoAchievements(), state,
                                                         overlays, warnings);
        // Expected at the end as {false, true, true, false}: a report before sign-in, the sign-in,
        // a report for a known id, and one for an id that is not in the definitions.
        std::vector<bool> answers;
        games->ReportProgress("AAAAAAAAAAAAAAAAA1", 100, [&](bool ok) { answers.push_back(ok); });  // signed out
        games->Initialize(GamesClientConfig::Default());
        games->Activate();
        games->Authenticate([&](bool ok) { answers.push_back(ok); });
        EXPECT_FALSE(games->IsAuthenticated());
        worker->Advance(0.5);
        EXPECT_TRUE(games->IsAuthenticated());
        games->ReportProgress("AAAAAAAAAAAAAAAAA1", 100, [&](bool ok) { answers.push_back(ok); });
        games->ReportProgress("not-ours", 100, [&](bool ok) { answers.push_back(ok); });
        worker->Advance(0.3);
        EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false}));

        games->ShowAchievementsUI();
        ASSERT_TRUE(overlays->achievementsShown());
        ASSERT_EQ(overlays->achievements().size(), 2u);
        EXPECT_TRUE(overlays->achievements()[0].unlocked);
        EXPECT_FALSE(overlays->achievements()[1].unlocked);
    }
    auto again = std::make_shared<LocalGamesService>(worker, ServicesConfig::Games{}, TwoAchievements(), state,
                                                     overlays, warnings);
    EXPECT_TRUE(again->IsUnlocked("AAAAAAAAAAAAAAAAA1"));
    EXPECT_FALSE(again->IsUnlocked("AAAAAAAAAAAAAAAAA2"));
    EXPECT_TRUE(warnings.empty());
}

TEST(LocalGamesServiceTest, FailsWhenSetTo) {
    auto worker = std::make_shared<ManualWorker>();
    auto overlays = ServiceOverlays::Manual();
    std::vector<std::string> warnings;
    ServicesConfig::Games failing;
    failing.signInSucceeds = false;
    auto games =
        std::make_shared<LocalGamesService>(worker, failing, TwoAchievements(), fs::path(), overlays, warnings);
    games->Initialize(GamesClientConfig::Default());
    games->Activate();
    // Empty until a callback runs, so a missing sign-in answer does not compare equal to false.
    std::optional<bool> answer;
    games->Authenticate([&](bool ok) { answer = ok; });
    worker->Advance(1);
    EXPECT_EQ(answer, false);
    games->ShowAchievementsUI();
    EXPECT_FALSE(overlays->achievementsShown());

    ServicesConfig::Games refusing;
    refusing.reportsSucceed = false;
    auto g2 = std::make_shared<LocalGamesService>(worker, refusing, TwoAchievements(), fs::path(), overlays, warnings);
    g2->Initialize(GamesClientConfig::Default());
    g2->Activate();
    g2->Authenticate(nullptr);
    worker->Advance(1);
    g2->ReportProgress("AAAAAAAAAAAAAAAAA1", 100, [&](bool ok) { answer = ok; });
    worker->Advance(1);
    EXPECT_EQ(answer, false);
    // A refused report must not leave a local unlock behind.
    EXPECT_FALSE(g2->IsUnlocked("AAAAAAAAAAAAAAAAA1"));
}

// Folder and clock belong to the test, while each Make is one run of the messaging service, so
// calling it twice restarts the service over the same files.
class PushTest : public ::testing::Test {
protected:
    std::shared_ptr<LocalPushMessaging> Make() {
        auto push = std::make_shared<LocalPushMessaging>(worker, dir.path(), ServicesConfig::Push{});
        // Started before a test subscribes, but deliveries wait for the worker, so nothing is
        // missed before the first Advance. The push folder must exist from here on, since the
        // tests write into it with ofstream, which creates no folders.
        push->Start();
        return push;
    }
    testing::TempDir dir;
    std::shared_ptr<ManualWorker> worker = std::make_shared<ManualWorker>();
};

// The files are written as b, a, c but arrive by name. a.json has no messageId, so its file name
// without the extension stands in, which gives "|a".
TEST_F(PushTest, DeliversDroppedFilesInOrderAndMovesThemAside) {
    auto push = Make();
    std::vector<std::string> got;
    push->SubscribeMessageReceived([&](const PushMessage& m) { got.push_back(m.from + "|" + m.messageId); });
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // worker looks at the folder.
    std::ofstream(dir.path() / "push" / "b.json") << R"({"from": "/topics/news", "messageId": "m-2"})";
    std::ofstream(dir.path() / "push" / "a.json") << R"({"from": ""})";
    std::ofstream(dir.path() / "push" / "c.json") << "[not a message]";
    fs::create_symlink(dir.path() / "push" / "b.json", dir.path() / "push" / "d.json");
    Log::StartCapture();
    worker->Advance(0.5);
    auto lines = Log::Captured();
    Log::StopCapture();
    EXPECT_EQ(got, (std::vector<std::string>{"|a", "/topics/news|m-2"}));
    EXPECT_TRUE(fs::exists(dir.path() / "push" / "delivered" / "a.json"));
    EXPECT_TRUE(fs::exists(dir.path() / "push" / "rejected" / "c.json"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "push" / "d.json"));  // links are never followed nor moved
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("c.json is not a message"), std::string::npos) << lines[0];

    worker->Advance(0.5);  // delivered once only
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(PushTest, TheTokenIsIssuedOnceAndKeptAcrossRuns) {
    std::string first, second, late;
    {
        auto push = Make();
        push->SubscribeTokenReceived([&](const std::string& t) { first = t; });
        worker->Advance(0.5);
        ASSERT_EQ(first.size(), 64u);
        // A listener that comes later is told the token it missed.
        push->SubscribeTokenReceived([&](const std::string& t) { late = t; });
        worker->Advance(0);
        EXPECT_EQ(late, first);
    }
    // Drops whatever the first run left queued, so that the second run alone acts on the folder.
    worker->Stop();
    auto push = Make();
    push->SubscribeTokenReceived([&](const std::string& t) { second = t; });
    worker->Advance(0.5);
    EXPECT_EQ(second, first);
}

// The countdown is the remaining time rounded up: 4.5 s left shows 5, 4.0 shows 4, and 0.01 shows
// 1.
TEST(RewardedVideoPlaybackTest, CountsDownInWholeSeconds) {
    RewardedVideoPlayback v(5);
    int finished = 0;
    std::vector<bool> closed;
    v.onFinished = [&] { ++finished; };
    v.onClosed = [&](bool f) { closed.push_back(f); };
    EXPECT_EQ(v.countdown(), 5);
    v.Advance(0.5);
    EXPECT_EQ(v.countdown(), 5);
    v.Advance(0.5);
    EXPECT_EQ(v.countdown(), 4);
    v.Advance(3.99);
    EXPECT_EQ(v.countdown(), 1);
    EXPECT_TRUE(v.playing());
    v.Advance(0.01);
    // Time past the end must not finish or close the video a second time.
    v.Advance(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(closed, std::vector<bool>{true});
    EXPECT_FALSE(v.Close());
    EXPECT_EQ(v.progress(), 1);
}

// Parameters are written as an array of pairs rather than an object, which fixes their order. An
// absent value becomes null inside its pair, while an absent map makes the whole parameters field
// null.
TEST(EventJournalTest, LinesKeepOrderAbsentValuesAndAbsentMaps) {
    JournalEntry e{"analytics", "playLevelCauseGoHome",
                   EventValueMap{{"chapter", std::nullopt}, {"level", std::nullopt}, {"cause", "doubleBackTriger"}}};
    EXPECT_EQ(
        EventJournal::ToLine(e),
        R"({"service":"analytics","name":"playLevelCauseGoHome","parameters":[["chapter",null],["level",null],["cause","doubleBackTriger"]]})");
    JournalEntry login{"attribution", "af_login", std::nullopt};
    EXPECT_EQ(EventJournal::ToLine(login), R"({"service":"attribution","name":"af_login","parameters":null})");
    auto back = EventJournal::FromLine(EventJournal::ToLine(e));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->parameters, e.parameters);
}

TEST(EventJournalTest, MemoryKeepsTheNewestEntriesAndEveryNameLoggedInALongRun) {
    auto journal = EventJournal::InMemory();
    // Logged first so that the later entries push it out; HasLogged must remember names apart from
    // the kept entries.
    journal->Append("attribution", "af_login", std::nullopt);
    // With a capacity of 100, for example, n would be 300 and the kept levels 200 to 299.
    const size_t n = 3 * EventJournal::kMemoryEntries;
    for (size_t i = 0; i < n; ++i)
        journal->Append("analytics", "levelOpened", EventValueMap{{"level", std::to_string(i)}});
    const auto entries = journal->Entries();
    ASSERT_EQ(entries.size(), EventJournal::kMemoryEntries);
    EXPECT_EQ(entries.front().parameters->front().second, std::to_string(n - EventJournal::kMemoryEntries));
    EXPECT_EQ(entries.back().parameters->front().second, std::to_string(n - 1));
    EXPECT_TRUE(journal->HasLogged("attribution", "af_login")) << "long out of the newest entries";
    EXPECT_TRUE(journal->HasLogged("analytics", "levelOpened"));
    // Service and name count as a pair: both appear in the journal, but not together.
    EXPECT_FALSE(journal->HasLogged("analytics", "af_login"));
}

TEST(MainThreadRelayTest, WorkFromAnotherThreadRunsOnTheMainThreadInOrder) {
    std::vector<int> order;
    std::thread::id ranOn;
    std::shared_ptr<MainThreadRelay> kept;
    {
        Engine engine;
        auto relay = MainThreadRelay::For(engine);
        EXPECT_EQ(relay, MainThreadRelay::For(engine));
        std::thread t([&] {
            for (int i = 0; i < 3; ++i)
                relay->Post([&, i] {
                    order.push_back(i);
                    ranOn = std::this_thread::get_id();
                });
        });
        // After the join all three posts are queued, yet none has run: work waits for the next
        // frame, which runs it on the thread that calls Frame.
        t.join();
        EXPECT_TRUE(order.empty());
        engine.Frame(1.0 / 60);
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        relay->Post([&] { order.push_back(99); });
        kept = relay;  // the engine ends with that post unhandled
    }
    // A service thread that posts after the engine has gone is dropped, not run against a freed queue.
    EXPECT_FALSE(kept->attached());
    kept->Post([&] { order.push_back(100); });
    // Neither 99, still queued when the engine ended, nor 100, posted after it, has run.
    EXPECT_EQ(order.size(), 3u);
}

}  // namespace
}  // namespace lumeko
