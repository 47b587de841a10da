#include "core/PlayerStatus.h"

#include "core/SecurePrefs.h"
#include "tests/support/GameFixture.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

class PlayerStatusTest : public GameFixture {
protected:
    void SetUp() override {
        PlayerStatus::SetDayOfYearSource([this] { return day; });
    }
    void TearDown() override { PlayerStatus::SetDayOfYearSource(nullptr); }
    PlayerStatus& status() { return PlayerStatus::Instance(); }
    int day = 100;
};

TEST_F(PlayerStatusTest, FreshInstallDefaultsWriteNothing) {
    EXPECT_FALSE(status().music());
    EXPECT_TRUE(status().sfx());
    EXPECT_EQ(status().lastPlayChapter(), 1);
    EXPECT_TRUE(store().Entries().empty());
}

TEST_F(PlayerStatusTest, SingletonLivesOnItsOwnSurvivingObject) {
    PlayerStatus& a = PlayerStatus::Instance();
    EXPECT_EQ(&a, &PlayerStatus::Instance());
    EXPECT_EQ(a.gameObject().name(), "PlayerStatus (singleton)");
    EXPECT_TRUE(a.gameObject().dontDestroyOnLoad());
}

TEST_F(PlayerStatusTest, SettingsCacheAfterFirstReadAndMusicEventFollowsTheStore) {
    store().SetInt("music", 1);
    store().SetInt("sfx", 7);  // any number but 1 is off
    EXPECT_TRUE(status().music());
    EXPECT_FALSE(status().sfx());
    store().SetInt("music", 0);
    EXPECT_TRUE(status().music()) << "the first read is cached for the run";

    struct Probe : Object {
        std::vector<std::string> seen;
        void On(Object*, bool v) {
            seen.push_back(std::string(v ? "on" : "off") + " stored " +
                           std::to_string(SettingsStore::Main().GetInt("music", -5)));
        }
    } probe;
    status().musicMuteChanged.Add(&probe, &Probe::On);
    status().SetMusic(false);
    status().SetMusic(false);  // raised on every write
    EXPECT_EQ(probe.seen, (Lines{"off stored 0", "off stored 0"}));
    status().musicMuteChanged.Remove(&probe, &Probe::On);
}

TEST_F(PlayerStatusTest, StreakAndDayCountsFollowWinsLossesAndDays) {
    EventLog log;
    log.Watch(status().winWithoutLoosIsChanged, "streak");
    log.Watch(status().todayWinIsChanged, "today");
    status().WinHappend(nullptr);
    EXPECT_EQ(store().GetInt("winWithoutLoos"), 1);
    EXPECT_EQ(store().GetInt("todayDate"), 100);
    EXPECT_EQ(store().GetInt("todayWin"), 0);
    status().WinHappend(nullptr);
    status().LoseHappend(nullptr);
    status().WinHappend(nullptr);
    day = 101;
    status().WinHappend(nullptr);
    day = 101;  // same day of the year one year later counts as the same day
    status().WinHappend(nullptr);
    EXPECT_EQ(log.lines, (Lines{"streak 1", "today 0", "streak 2", "today 1", "streak 1", "today 2", "streak 2",
                                "today 0", "streak 3", "today 1"}));
}

TEST_F(PlayerStatusTest, CounterEventsSeeTheOldStoredValue) {
    struct Probe : Object {
        int storedDuringEvent = -1;
        void On(Object*, int) { storedDuringEvent = SettingsStore::Main().GetInt("SkipsNumbers", 0); }
    } probe;
    status().skipsNumbersIsChanged.Add(&probe, &Probe::On);
    status().AddSkipsNumbers();
    status().AddSkipsNumbers();
    EXPECT_EQ(probe.storedDuringEvent, 1);
    EXPECT_EQ(store().GetInt("SkipsNumbers"), 2);
    status().skipsNumbersIsChanged.Remove(&probe, &Probe::On);
}

TEST_F(PlayerStatusTest, PlacedItemsAreSecureAndIgnoreNegatives) {
    EventLog log;
    log.Watch(status().placedItemsNumbersIsChanged, "placed");
    status().AddPlacedItemsNumbers(3);
    status().AddPlacedItemsNumbers(0);
    status().AddPlacedItemsNumbers(-1);
    EXPECT_EQ(log.lines, (Lines{"placed 3", "placed 3"}));
    EXPECT_EQ(SecurePrefs::GetString("placedItems", kTestPass), "3");
    EXPECT_FALSE(store().HasKey("placedItems")) << "the logical key is stored nowhere";
    // A tampered entry reads as "" and so counts as 0.
    store().SetString(SecurePrefs::GenerateMD5("placedItems"), "bm90IGEgdmFsaWQgZW50cnk=");
    status().AddPlacedItemsNumbers(2);
    EXPECT_EQ(log.lines.back(), "placed 2");
}

}  // namespace
}  // namespace lumeko::test
