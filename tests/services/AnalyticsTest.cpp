// The analytics gateway: the gate on the services' readiness, and the catalogue's wire order.
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"
#include "services/ServicesInit.h"
#include "tests/services/ServicesFixture.h"

namespace lumeko {
namespace {

using Analytics = test::ServicesFixture;

// Sends events through EventHandler and compares the journal of lines that reached the services.
// Until servicesAreReady turns true an event leaves only an attribution line; after that it leaves
// two, analytics first and attribution second. Readiness takes both a ServicesInit and some
// simulated time, so tests that need the open gate create the one, call Run and assert the flag
// before they log.
TEST_F(Analytics, EventsBeforeTheServicesAreReadyReachTheAttributionServiceOnly) {
    Install();
    EventHandler::Instance().logEvent(AnalyticsEvents::LevelOpened(1, 3));  // creates ServicesInit
    Run(0.6);  // its first frame, then the dependency check answers
    ASSERT_TRUE(ServicesInit::Instance().servicesAreReady);
    EventHandler::Instance().logEvent(AnalyticsEvents::LevelOpened(1, 4));
    // The whole journal is compared, so this also shows that the level 3 event is not held back
    // and sent to analytics once the gate opens.
    EXPECT_EQ(Journal(), (std::vector<std::string>{
                             "attribution levelOpened chapter=1 level=3",
                             "analytics levelOpened chapter=1 level=4",
                             "attribution levelOpened chapter=1 level=4",
                         }));
}

TEST_F(Analytics, TheCatalogueTravelsInWireOrder) {
    Install();
    ServicesInit::Instance();
    Run(0.6);
    ASSERT_TRUE(ServicesInit::Instance().servicesAreReady);
    // The third and fourth values differ on purpose: the expected text has level=12, so an event
    // that took the 11 would fail.
    Level level12{true, 1, 11, 12, "Level 12"};
    struct Case {
        AnalyticsEvent event;
        const char* expected;
    };
    // Names and parameter order are compared character by character. Some parameters depend on the
    // arguments: paying by gem writes gemNeeded=3, paying by video leaves it out, and a null level
    // is written as chapter=null level=null.
    const Case cases[] = {
        {AnalyticsEvents::TryToUnlockHintSpot(2, 7, PayBy::Gem, 3, 14),
         "tryToUnlookHintSpot indexInHintArray=2 level=7 by=gem gemNeeded=3 userGems=14"},
        {AnalyticsEvents::TryToUnlockHintSpot(2, 7, PayBy::Video, 3, 14),
         "tryToUnlookHintSpot indexInHintArray=2 level=7 by=video userGems=14"},
        {AnalyticsEvents::TryToDoubleEarnedGems("Level 7", 4, -1),
         "tryToDoubleEarnedGems level=Level 7 by=video gameGems=4 userGems=-1"},
        {AnalyticsEvents::LevelEnded(2, 20, LevelResult::PerfectWin),
         "levelEnded chapter=2 level=20 result=perfectWin"},
        {AnalyticsEvents::EarnExtraCoins(1, 2, 450, 500),
         "earnExtraCoins chapter=1 level=2 levelCoin=450 levelEarnCoinAmount=500"},
        {AnalyticsEvents::TryLevelSkip(1, 2, PayBy::Gem, 9), "tryLevelSkip chapter=1 level=2 by=gem userGems=9"},
        {AnalyticsEvents::TryGetExtraCoins(1, 2, PayBy::Video, 0),
         "tryGetExtraCoins chapter=1 level=2 by=video userGems=0"},
        {AnalyticsEvents::TryToUnlockChapter(3, PayBy::Gem, 10), "tryToUnlookChapter chapter=3 by=gem userGems=10"},
        {AnalyticsEvents::ChapterUnlocked(2), "UnlookCapter2"},
        {AnalyticsEvents::PlayLevelCauseGoHome(&level12, GoHomeCause::LevelIsLocked),
         "playLevelCauseGoHome chapter=1 level=12 cause=levelIsLocked"},
        {AnalyticsEvents::PlayLevelCauseGoHome(nullptr, GoHomeCause::DoubleBackTrigger),
         "playLevelCauseGoHome chapter=null level=null cause=doubleBackTriger"},
        {AnalyticsEvents::OpenGameObject("Level Menu Panel"), "openGameObject gameObjetName=LevelMenuPanel"},
        {AnalyticsEvents::AfShare(), "af_share af_description=Install Lumeko and challenge your mind."},
        {AnalyticsEvents::WatchARewardedAd(), "watchARewardedAd"},
    };
    for (const Case& c : cases) {
        // The journal keeps growing over the cases, so each one looks only at the lines past this
        // mark.
        size_t before = Journal().size();
        EventHandler::Instance().logEvent(c.event);
        std::vector<std::string> j = Journal();
        // Stops the test before the two index reads below could run past the end of the journal.
        ASSERT_EQ(j.size(), before + 2);
        EXPECT_EQ(j[before], std::string("analytics ") + c.expected);
        EXPECT_EQ(j[before + 1], std::string("attribution ") + c.expected);
    }
}

// Run is never called here, so the gate stays closed and each call leaves a single attribution
// line.
TEST_F(Analytics, TheOneParameterFormKeepsAnEmptyValueAndDropsAnEmptyName) {
    Install();
    EventHandler::Instance().logEvent("openGameObject", "gameObjetName", "");
    EventHandler::Instance().logEvent("watchARewardedAd", "", "");
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"attribution openGameObject gameObjetName=", "attribution watchARewardedAd"}));
}

}  // namespace
}  // namespace lumeko
