// Achievements: the nine counters' thresholds, the flags that stop a second report, and the sign-in.
#include "core/PlayerStatus.h"
#include "platform/engine/GameObject.h"
#include "services/AchievementController.h"
#include "services/GamesServiceController.h"
#include "tests/services/ServicesFixture.h"

namespace lumeko {
namespace {

// Records every report; answers at once (the answer still reaches the game through the main-thread queue)
// with whatever `succeed` says.
class RecordingGames final : public IGamesService {
public:
    void Initialize(const GamesClientConfig&) override {}
    void Activate() override {}
    // Calls back before it returns. The tests built on Achievements don't depend on this answer,
    // because StartController writes the signed-in flag itself.
    void Authenticate(std::function<void(bool)> completion) override { completion(true); }
    bool IsAuthenticated() const override { return true; }
    // The id is recorded before the answer is given, so refused reports are in the list too. Every
    // report must carry exactly 100 percent, since these achievements are either reached or not.
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> completion) override {
        reported.push_back(id);
        EXPECT_EQ(percent, 100.0);
        completion(succeed);
    }
    void ShowAchievementsUI() override {}
    std::vector<std::string> reported;
    bool succeed = true;
};

// Events the tests raise by hand for the counters that are not raised through PlayerStatus.
// StartController hands out their addresses, so this object has to stay in place while the
// controller may still use them.
struct Counters {
    Event<int> tryNumbers, tryInLevel, gems, chapterStars, stars;
};

class Achievements : public test::ServicesFixture {
protected:
    // Installs the recorder and the counter source before asking for the controller, then runs one
    // frame so that it can start before a test raises anything. Calling it a second time is
    // allowed, and a test that rebuilds the engine has to do so.
    void StartController(bool signedIn = true) {
        ServiceSet set;
        set.games = games;
        ServiceLocator::Install(set);
        AchievementController::SetCounterEvents([this] {
            return AchievementController::CounterEvents{&counters.tryNumbers, &counters.tryInLevel, &counters.gems,
                                                        &counters.chapterStars, &counters.stars};
        });
        // Being signed in is decided here alone: the recorder's IsAuthenticated() is true even in
        // the signed-out test.
        AchievementController::Instance().localUserIsAuthenticated = signedIn;
        Run(1.0 / 60);
    }
    /// The setting keys of what was reported, in order.
    std::vector<std::string> ReportedKeys() const {
        // Translates service ids back to setting keys so that failures are readable. Order and
        // repeats are kept, which the tests for repeated reports rely on; an id that matches no
        // achievement adds nothing.
        std::vector<std::string> keys;
        for (const auto& id : games->reported)
            for (auto a : AchievementIds::All())
                if (AchievementIds::Value(a) == id) keys.push_back(AchievementIds::SettingKey(a));
        return keys;
    }
    // The flag is stored under the achievement's service id, not its setting key. A missing entry
    // reads as 0 and so counts as not flagged.
    bool Flagged(AchievementIds::Name a) { return store().GetInt(AchievementIds::Value(a), 0) == 1; }

    // Shared with the installed service set, and owned by the fixture as well, so the list can
    // still be read and cleared after the engine is replaced.
    std::shared_ptr<RecordingGames> games = std::make_shared<RecordingGames>();
    Counters counters;
};

TEST_F(Achievements, EveryHandlerReportsTheTiersItsValueReaches) {
    StartController();
    PlayerStatus& status = PlayerStatus::Instance();
    using A = AchievementIds;
    // One event raised with the value e. The handler text is what the log line must name,
    // alreadyFlagged is written to the store beforehand, and expected lists the reports in the
    // order they must be sent.
    struct Case {
        const char* handler;
        Event<int>* event;
        int e;
        std::vector<A::Name> alreadyFlagged;
        std::vector<std::string> expected;
    };
    // A tier is due when the value is at least its threshold and its flag is not set: 50 with the
    // first hitter tier flagged gives tiers 20 and 50. Values just below a threshold are covered
    // too, such as 9, which reaches striker tier 5 but not 10. The chapter event is different: its
    // value picks one chapter, so 4 reports only chapter 4, and 0 and 5 report nothing.
    const std::vector<Case> cases = {
        {"todayWinIsChanged", &status.todayWinIsChanged, 20, {}, {"achievement_hitter_l5", "achievement_hitter_l20"}},
        {"todayWinIsChanged",
         &status.todayWinIsChanged,
         50,
         {A::achievement_hitter_l5},
         {"achievement_hitter_l20", "achievement_hitter_l50"}},
        {"winWithoutLoosIsChanged",
         &status.winWithoutLoosIsChanged,
         10,
         {},
         {"achievement_striker_l5", "achievement_striker_l10"}},
        {"winWithoutLoosIsChanged", &status.winWithoutLoosIsChanged, 9, {}, {"achievement_striker_l5"}},
        {"winWithoutLoosIsChanged",
         &status.winWithoutLoosIsChanged,
         50,
         {},
         {"achievement_striker_l5", "achievement_striker_l10", "achievement_striker_l20", "achievement_striker_l50"}},
        {"starsChanged",
         &counters.stars,
         100,
         {},
         {"achievement_collector_l5", "achievement_collector_l20", "achievement_collector_l50",
          "achievement_collector_l100"}},
        {"CumulativeNumberOfGemsIsChanged", &counters.gems, 4, {}, {}},
        {"CumulativeNumberOfGemsIsChanged", &counters.gems, 5, {}, {"achievement_miner_l5"}},
        {"skipsNumbersIsChanged",
         &status.skipsNumbersIsChanged,
         99,
         {A::achievement_lazy_lord_l20},
         {"achievement_lazy_lord_l5", "achievement_lazy_lord_l50"}},
        {"tryInLevelIsChanged",
         &counters.tryInLevel,
         20,
         {},
         {"achievement_challenger_l5", "achievement_challenger_l20"}},
        {"tryNumbersIsChanged",
         &counters.tryNumbers,
         100,
         {A::achievement_fighter_l5, A::achievement_fighter_l20, A::achievement_fighter_l50,
          A::achievement_fighter_l100},
         {}},
        {"placedItemsNumbersIsChanged", &status.placedItemsNumbersIsChanged, 4, {}, {}},
        {"placedItemsNumbersIsChanged",
         &status.placedItemsNumbersIsChanged,
         21,
         {},
         {"achievement_thinker_l5", "achievement_thinker_l20"}},
        {"allChapterStarsIsGotten", &counters.chapterStars, 2, {}, {"achievement_king_of_chapter_2"}},
        {"allChapterStarsIsGotten", &counters.chapterStars, 4, {}, {"achievement_king_of_chapter_4"}},
        {"allChapterStarsIsGotten", &counters.chapterStars, 5, {}, {}},
        {"allChapterStarsIsGotten", &counters.chapterStars, 0, {}, {}},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, since confirmed reports leave flags behind. Without it the
        // first case would flag hitter tier 20 and the second, which expects that tier, would
        // fail.
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        for (auto a : c.alreadyFlagged) store().SetInt(AchievementIds::Value(a), 1);
        games->reported.clear();
        Log::StartCapture();
        c.event->Raise(nullptr, c.e);
        std::string where = std::string(c.handler) + " e=" + std::to_string(c.e);
        // Checked before any frame runs: reports go out inside Raise, and only their confirmations
        // wait for the queue.
        EXPECT_EQ(ReportedKeys(), c.expected) << where;
        // Exactly one line per event, however many tiers it reaches, even when it reaches none.
        // The spelling must match the logged text.
        EXPECT_EQ(Log::Captured(), std::vector<std::string>{std::string("achivement active: ") + c.handler + " - " +
                                                            std::to_string(c.e)})
            << where;
        Run(1.0 / 60);  // the confirmations arrive
        for (const auto& key : c.expected)
            for (auto a : AchievementIds::All()) {
                if (key == AchievementIds::SettingKey(a)) {
                    EXPECT_TRUE(Flagged(a)) << where << " " << key;
                }
            }
    }
}

TEST_F(Achievements, SignedOutEveryEventIsOnlyLogged) {
    StartController(false);
    PlayerStatus::Instance().todayWinIsChanged.Raise(nullptr, 100);
    counters.chapterStars.Raise(nullptr, 1);
    EXPECT_TRUE(games->reported.empty());
    EXPECT_TRUE(Has(Log::Captured(), "achivement active: todayWinIsChanged - 100"));
    EXPECT_TRUE(Has(Log::Captured(), "achivement active: allChapterStarsIsGotten - 1"));
    // A tier passed while signed out is reported at its counter's first event after the sign-in.
    AchievementController::Instance().localUserIsAuthenticated = true;
    // The 100 raised while signed out is not remembered. Only the new value counts, so 6 reports
    // tier 5 and nothing higher.
    PlayerStatus::Instance().todayWinIsChanged.Raise(nullptr, 6);
    EXPECT_EQ(ReportedKeys(), std::vector<std::string>{"achievement_hitter_l5"});
}

TEST_F(Achievements, AReportTheServiceRefusesIsSentAgainAtTheNextEvent) {
    StartController();
    games->succeed = false;
    // The value 5 is refused and leaves no flag, so 6 reports the same tier again and is
    // confirmed. By 7 the flag is set and nothing more is sent, which leaves two entries in the
    // list.
    counters.stars.Raise(nullptr, 5);
    Run(1.0 / 60);
    EXPECT_FALSE(Flagged(AchievementIds::achievement_collector_l5));
    games->succeed = true;
    counters.stars.Raise(nullptr, 6);
    Run(1.0 / 60);
    EXPECT_TRUE(Flagged(AchievementIds::achievement_collector_l5));
    counters.stars.Raise(nullptr, 7);
    EXPECT_EQ(ReportedKeys(), (std::vector<std::string>{"achievement_collector_l5", "achievement_collector_l5"}));
}

TEST_F(Achievements, UntilTheAnswerComesTheSameAchievementMayBeReportedAgain) {
    StartController();
    counters.tryNumbers.Raise(nullptr, 5);
    counters.tryNumbers.Raise(nullptr, 6);  // same frame: the first answer has not been handled yet
    EXPECT_EQ(ReportedKeys(), (std::vector<std::string>{"achievement_fighter_l5", "achievement_fighter_l5"}));
}

TEST_F(Achievements, FlagsAreNeverReportedAgainOnALaterRun) {
    // A store on disk, because the flag has to outlive the engine and be read back by a second
    // one.
    SettingsStore::SetMain(SettingsStore::Open(dir.path()));
    StartController();
    PlayerStatus::Instance().winWithoutLoosIsChanged.Raise(nullptr, 5);
    Run(1.0 / 60);
    ASSERT_TRUE(Flagged(AchievementIds::achievement_striker_l5));

    // A new run: new engine, the same saved data.
    engine.reset();
    // Releases the old store first. In a single SetMain(Open(...)) call the argument is evaluated
    // first, so the file would be opened again while the old store was still installed.
    SettingsStore::SetMain(nullptr);
    SettingsStore::SetMain(SettingsStore::Open(dir.path()));
    engine = std::make_unique<Engine>();
    games->reported.clear();
    StartController();
    PlayerStatus::Instance().winWithoutLoosIsChanged.Raise(nullptr, 5);
    EXPECT_TRUE(games->reported.empty());
}

// Uses the services the fixture installs instead of the recorder, so sign-in, reports and the
// achievements list go through GamesServiceController and take time to answer.
class SignIn : public test::ServicesFixture {};

TEST_F(SignIn, ASuccessfulSignInEnablesReportsAndTellsTheAttributionServiceWithoutAMap) {
    Install();
    auto& controller = GameObject::Create("Games").AddComponent<GamesServiceController>();
    controller.ShowAchievements();  // signed out: nothing at all
    EXPECT_FALSE(services->overlays->achievementsShown());
    Run(0.1);
    EXPECT_TRUE(Has(Log::Captured(), "AchievementController (singleton)"));
    // After 0.1 seconds the controller exists but the sign-in has not been answered; the next half
    // second brings the answer.
    EXPECT_FALSE(AchievementController::Instance().localUserIsAuthenticated);
    Run(0.5);
    EXPECT_TRUE(AchievementController::Instance().localUserIsAuthenticated);
    EXPECT_TRUE(Has(Log::Captured(), "Logged in to the games service"));
    EXPECT_EQ(Journal(), std::vector<std::string>{"attribution af_login (no map)"});

    PlayerStatus::Instance().AddSkipsNumbers();
    for (int i = 0; i < 4; ++i) PlayerStatus::Instance().AddSkipsNumbers();  // the fifth skip
    Run(0.5);
    // Both sides must agree: the service has unlocked the achievement, and the local flag that
    // stops a second report is saved.
    EXPECT_TRUE(services->games->IsUnlocked(AchievementIds::Value(AchievementIds::achievement_lazy_lord_l5)));
    EXPECT_EQ(store().GetInt(AchievementIds::Value(AchievementIds::achievement_lazy_lord_l5)), 1);

    controller.ShowAchievements();
    EXPECT_TRUE(Has(Journal(), "attribution openAchivements"));
    ASSERT_TRUE(services->overlays->achievementsShown());
    const auto& list = services->overlays->achievements();
    // The list holds locked achievements as well, so its size is fixed and the single unlocked
    // entry is found by its position.
    ASSERT_EQ(list.size(), 36u);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const AchievementEntry& a) { return a.unlocked; }), 1);
    EXPECT_TRUE(list[16].unlocked);
    EXPECT_EQ(list[16].title, "Lazy Lord I");
}

TEST_F(SignIn, AFailedSignInIsOneErrorLineAndNothingElse) {
    Install(R"({"games": {"signIn": "fail"}})");
    auto& controller = GameObject::Create("Games").AddComponent<GamesServiceController>();
    Run(1);
    auto lines = Log::Captured();
    // Counted rather than searched for, so a second failure line within this second would fail the
    // test.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "error: Sign-in to the games service failed"), 1);
    EXPECT_FALSE(AchievementController::Instance().localUserIsAuthenticated);
    EXPECT_TRUE(Journal().empty());
    // The value 5 would reach the first hitter tier if signed in, so a report count of zero shows
    // that the failed sign-in blocks it.
    PlayerStatus::Instance().todayWinIsChanged.Raise(nullptr, 5);
    Run(0.5);
    EXPECT_EQ(services->games->reportCount(), 0u);
    controller.ShowAchievements();
    EXPECT_FALSE(services->overlays->achievementsShown());
}

}  // namespace
}  // namespace lumeko
