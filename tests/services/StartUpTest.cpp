// The cloud services' start-up, the remote promotion settings, push messages, and services.json.
#include <fstream>
#include <future>
#include <thread>

#include "platform/engine/GameObject.h"
#include "services/AdsHandler.h"
#include "services/AdsInit.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"
#include "services/PushMessageController.h"
#include "services/RemoteConfigController.h"
#include "services/ServicesInit.h"
#include "tests/services/ServicesFixture.h"

namespace lumeko {
namespace {

using StartUp = test::ServicesFixture;

// Brings the cloud services up under different conditions and checks what depends on them: the
// readiness flag, the remote promotion settings, push messages and the reading of services.json.
// Files in the fixture's temporary folder are the inputs, and those that set the starting state
// are written before the services are installed. The dependency check answers later, sometimes
// from another thread, yet its result takes effect on the main thread in a frame. The tests
// therefore alternate between running frames and looking at the state.
TEST_F(StartUp, AvailableDependenciesMakeTheServicesReady) {
    Install();
    ServicesInit& init = ServicesInit::Instance();
    // 24 frames are too few for the check to answer and 12 more are enough, so the answer falls
    // between 0.4 and 0.6 seconds.
    Run(0.4);
    EXPECT_FALSE(init.servicesAreReady);
    EXPECT_FALSE(RemoteConfigController::Exists());
    Run(0.2);
    EXPECT_TRUE(init.servicesAreReady);
    ASSERT_TRUE(init.app());
    EXPECT_EQ(init.app()->projectId, BuildSettings::Main().Get("cloudProjectId"));
    EXPECT_TRUE(RemoteConfigController::Exists());
    EXPECT_EQ(services->cloud->logLevel(), CloudLogLevel::Debug);
}

TEST_F(StartUp, MissingDependenciesLeaveAnalyticsShutForTheRun) {
    Install(R"({"cloud": {"dependencies": "missing"}})");
    // Turned off by hand first, so that finding it on later proves that start-up enabled it.
    services->analytics->SetAnalyticsCollectionEnabled(false);
    ServicesInit::Instance();
    Run(1);
    EXPECT_TRUE(Has(Log::Captured(), "error: Could not resolve all cloud services dependencies: Missing"));
    EXPECT_TRUE(services->analytics->collectionEnabled()) << "collection is enabled whatever the status";
    EXPECT_FALSE(ServicesInit::Instance().servicesAreReady);
    EXPECT_FALSE(ServicesInit::Instance().app());
    EventHandler::Instance().logEvent(AnalyticsEvents::LevelOpened(1, 1));
    // The flag stays false, so even after a full second the event reaches attribution alone.
    EXPECT_EQ(Journal(), std::vector<std::string>{"attribution levelOpened chapter=1 level=1"});
}

TEST_F(StartUp, ACheckThatCannotStartWritesCatch) {
    Install(R"({"cloud": {"failToStart": true}})");
    ServicesInit::Instance();
    Run(1);
    EXPECT_TRUE(Has(Log::Captured(), "error: catch"));
    EXPECT_FALSE(ServicesInit::Instance().servicesAreReady);
}

// A cloud family whose check answers on a thread of its own, as the real one does.
class ThreadedCloud final : public ICloudServices {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override {
        // Kept in a member so that the test can join it; destroying a std::thread that is still
        // joinable ends the program.
        worker = std::thread([this, continuation] {
            // Stored before the continuation runs, and read by the test only after the join.
            answeredOn = std::this_thread::get_id();
            continuation(DependencyStatus::Available);
        });
    }
    std::shared_ptr<const CloudApp> DefaultApp() override { return std::make_shared<CloudApp>(); }
    void SetLogLevel(CloudLogLevel) override {}
    CloudLogLevel logLevel() const override { return CloudLogLevel::Info; }
    std::thread worker;
    std::thread::id answeredOn;
};

TEST_F(StartUp, TheCheckAnswersOnAnotherThreadAndIsHandledOnTheMainThread) {
    auto cloud = std::make_shared<ThreadedCloud>();
    ServiceSet set;
    set.cloud = cloud;
    ServiceLocator::Install(set);
    ServicesInit::Instance();
    Run(1.0 / 60);
    // One frame was enough to start the check; without this the join below would throw on a thread
    // that never started.
    ASSERT_TRUE(cloud->worker.joinable());
    // Once this returns the continuation has finished as well. The flag is still false afterwards,
    // so the answer was queued and not applied on the worker.
    cloud->worker.join();
    EXPECT_NE(cloud->answeredOn, std::this_thread::get_id());
    EXPECT_FALSE(ServicesInit::Instance().servicesAreReady) << "the flag is the main thread's to set";
    // The next frame picks up the queued answer and sets the flag.
    Run(1.0 / 60);
    EXPECT_TRUE(ServicesInit::Instance().servicesAreReady);
}

TEST_F(StartUp, TheThreadedStandInsAnswerThroughTheMainThread) {
    std::ofstream(dir.path() / "services.json") << R"({"cloud": {"checkSeconds": 0}, "ads": {"loadSeconds": 0.05}})";
    // Called directly because Install always asks for the single-threaded form; the second value,
    // true here, selects the threaded one. That is also why services.json is written by hand
    // above.
    services = InstallLocalServices(*engine, {dir.path(), true, AchievementIds::Definitions(), true});
    GameObject::Create("Ads").AddComponent<AdsInit>();
    ServicesInit::Instance();
    bool loadedLogged = false;
    // Frames advance game time, but the worker threads need real time. With a 5 ms sleep in each
    // pass the loop allows at least two seconds, and it stops as soon as both answers are in.
    for (int i = 0; i < 400 && !(ServicesInit::Instance().servicesAreReady && loadedLogged); ++i) {
        engine->Frame(1.0 / 60);
        loadedLogged = Has(Log::Captured(), "HandleRewardedAdLoaded event received LOADED");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(ServicesInit::Instance().servicesAreReady);
    EXPECT_TRUE(loadedLogged);
    EXPECT_TRUE(AdsHandler::Instance().RewarderVideoIsReady());
}

TEST_F(StartUp, ThePushControllerLogsThePromotionSettingsAndTheMessages) {
    std::ofstream(dir.path() / "remote-config.json") << R"({"productId": "starter_pack", "promoEnable": true})";
    Install();
    GameObject& holder = GameObject::Create("Push");
    holder.AddComponent<PushMessageController>();
    // Starts the log afresh, so the exact list below holds just what the first frame writes.
    Log::StartCapture();
    Run(1.0 / 60);
    // Each setting takes two lines, its name and then its value. Texts missing from the file come
    // out empty, and the boolean is written as "True".
    EXPECT_EQ(Log::Captured(),
              (std::vector<std::string>{"ServicesInit (singleton)", "productId", "starter_pack", "productName", "",
                                        "promoDescription", "", "promoUntil", "", "promoEnable", "True"}));
    Log::StartCapture();
    std::ofstream(dir.path() / "push" / "a.json") << R"({"from": "", "messageId": "m-1"})";
    Run(0.6);
    std::string token;
    std::getline(std::ifstream(dir.path() / "push-token"), token);
    // Checked before the search below, which needs a real token: an empty one would be found at
    // position 0 of any line.
    ASSERT_EQ(token.size(), 64u);
    auto lines = Log::Captured();
    EXPECT_TRUE(Has(lines, "received Registration Token: "));
    EXPECT_TRUE(Has(lines, "received a new message from : "));
    EXPECT_TRUE(Has(lines, "Message ID: m-1"));
    for (const auto& l : lines) EXPECT_EQ(l.find(token), std::string::npos) << "the token must never be logged";

    // Destroyed with its scene: a later message finds no one listening.
    GameObject::Destroy(holder);
    // Lets a frame pass after the destruction before the next message is put in the folder.
    Run(1.0 / 60);
    Log::StartCapture();
    std::ofstream(dir.path() / "push" / "b.json") << R"({"from": "x", "messageId": "m-2"})";
    Run(0.6);
    EXPECT_FALSE(Has(Log::Captured(), "Message ID: m-2"));
    // The file was moved although nobody listened, so the missing log line means no listener and
    // not a message that was never picked up.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "push" / "delivered" / "b.json"));
}

TEST_F(StartUp, WithNoRemoteValuesTheSettingsReadAsTheirTypesDefaults) {
    Install();
    RemoteConfigController& remote = RemoteConfigController::Instance();
    EXPECT_FALSE(remote.promoEnable());
    EXPECT_EQ(remote.productName(), "");
    EXPECT_EQ(remote.promoDescription(), "");
}

TEST_F(StartUp, TheFetchSequenceLogsItsSteps) {
    std::ofstream(dir.path() / "remote-config.json") << R"({"promoDescription": "old"})";
    Install();
    RemoteConfigController& remote = RemoteConfigController::Instance();
    // Replaced after the controller exists, so the new text can only arrive through a fetch.
    std::ofstream(dir.path() / "remote-config.json") << R"({"promoDescription": "Spring sale"})";
    Log::StartCapture();
    remote.OnRemoteConfigConfigured();
    EXPECT_TRUE(remote.isRemoteConfigInitialized());
    // Being configured starts the fetch but does not change the values; the old text stands until
    // the fetch is done.
    EXPECT_EQ(remote.promoDescription(), "old");
    Run(0.5);
    auto lines = Log::Captured();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "RemoteConfig configured and ready!");
    EXPECT_EQ(lines[1], "Fetching data...");
    EXPECT_EQ(lines[2], "Fetch completed successfully!");
    // Only the beginning is compared, because the time that follows differs from run to run.
    EXPECT_EQ(lines[3].rfind("Remote data loaded and ready (last fetch time ", 0), 0u) << lines[3];
    EXPECT_EQ(remote.promoDescription(), "Spring sale");
}

TEST_F(StartUp, ABadServicesFileIsNamedInTheLogAndTheDefaultsApply) {
    Install(R"({"games": {"signIn": "fail", "signInSecs": 1}})");
    auto lines = Log::Captured();
    EXPECT_TRUE(Has(lines,
                    "error: services.json: games.signInSecs: unknown key (known: signIn, signInSeconds, "
                    "reports, reportSeconds); the defaults are used"));
    // One unknown key discards the whole file: the valid "signIn": "fail" beside it is dropped
    // too, so sign-in succeeds as by default.
    EXPECT_TRUE(services->config.games.signInSucceeds);
}

}  // namespace
}  // namespace lumeko
