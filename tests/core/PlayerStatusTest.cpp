/*
 * Checks how the player's settings and counters are read, stored and announced. The tests call the
 * PlayerStatus singleton, then look at the settings store and at the events it raised, often at
 * the value a listener finds in the store during the event. Dates come from a clock that the
 * fixture replaces with its own `now`, in a fixed UTC zone, so a test moves to another day by
 * adding seconds. The replaced clock refers to the fixture and has to be taken out again before
 * the fixture goes.
 */
#include "core/PlayerStatus.h"

#include <chrono>
#include <cstdlib>
#include <optional>

#include "core/SecurePrefs.h"
#include "tests/support/GameFixture.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

constexpr std::time_t kDay = 24 * 60 * 60;

// The process's time zone for one test, put back afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        // The value is copied at once, since the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library take up the new zone at once; localtime_r, for one, need not look at
        // TZ by itself.
        tzset();
    }
    ~TimeZone() {
        // A variable that was not set is removed again and not set to an empty text, which is a
        // different state.
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, perhaps in the middle of another test.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

// Seconds since 1970 of a UTC date and time (days_from_civil: no time zone involved).
std::time_t Utc(int year, unsigned month, unsigned day, int hour = 12) {
    using namespace std::chrono;
    sys_days d = std::chrono::year{year} / month / day;
    // Whole days since 1970 plus the hour: noon on 2 January 1970 is 1 * 86400 + 12 * 3600 =
    // 129600. The default of noon keeps a date well away from midnight.
    return static_cast<std::time_t>(d.time_since_epoch().count()) * kDay + hour * 3600;
}

class PlayerStatusTest : public GameFixture {
protected:
    void SetUp() override {
        // Captures the fixture and not the time, so a later change to `now` shows at the next
        // reading of the clock.
        PlayerStatus::SetClock([this] { return now; });
    }
    void TearDown() override { PlayerStatus::SetClock(nullptr); }
    PlayerStatus& status() { return PlayerStatus::Instance(); }
    // Local dates are UTC dates in these tests unless one sets another zone, whatever the machine
    // is set to.
    TimeZone utc{"UTC0"};
    std::time_t now = Utc(2026, 4, 10);  // day 100 of a year without 29 February
};

// Music starts off and effects start on. Reading them must not store the defaults, so the store is
// still empty afterwards.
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

    // Notes what the store holds while the event is being raised: the new value must be there
    // already. The fallback of -5 would show an entry that was missing.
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
    // The probe is a local variable, so it is taken off the event before it goes out of scope.
    status().musicMuteChanged.Remove(&probe, &Probe::On);
}

TEST_F(PlayerStatusTest, StreakAndDayCountsFollowWinsLossesAndDays) {
    EventLog log;
    log.Watch(status().winWithoutLoosIsChanged, "streak");
    log.Watch(status().todayWinIsChanged, "today");
    // The first win of a day stores the day and starts its count at 0; the second makes it 1. A
    // loss puts the streak back, so the next win is 1 again, but it adds no line to this log and
    // leaves the day's count alone.
    status().WinHappend(nullptr);
    EXPECT_EQ(store().GetInt("winWithoutLoos"), 1);
    EXPECT_EQ(store().GetInt("todayDate"), 100);
    EXPECT_EQ(store().GetInt("todayWin"), 0);
    status().WinHappend(nullptr);
    status().LoseHappend(nullptr);
    status().WinHappend(nullptr);
    now += kDay;  // 11 April, day 101
    status().WinHappend(nullptr);
    now += 365 * kDay;  // 11 April a year later, day 101 again: only the day of the year counts
    status().WinHappend(nullptr);
    EXPECT_EQ(store().GetInt("todayDate"), 101);
    EXPECT_EQ(log.lines, (Lines{"streak 1", "today 0", "streak 2", "today 1", "streak 1", "today 2", "streak 2",
                                "today 0", "streak 3", "today 1"}));
}

TEST_F(PlayerStatusTest, TodayIsTheDayOfTheYearOfTheLocalDate) {
    // In these zone names the sign is the reverse of the usual one: "XYZ-10" is ten hours ahead of
    // UTC, "XYZ+10" ten hours behind. 1 March is day 31 + 28 + 1 = 60, and 61 in 2028, which has a
    // 29 February.
    const struct {
        const char* tz;
        std::time_t when;
        int day;
    } cases[] = {
        {"UTC0", Utc(2026, 1, 1, 0), 1},      {"UTC0", Utc(2026, 1, 31), 31},
        {"UTC0", Utc(2026, 2, 1), 32},        {"UTC0", Utc(2026, 3, 1), 60},
        {"UTC0", Utc(2028, 3, 1), 61},        {"UTC0", Utc(2028, 12, 31, 23), 366},
        {"UTC0", Utc(2026, 12, 31, 23), 365}, {"XYZ-10", Utc(2026, 1, 31, 20), 32},  // 1 February, 06:00 there
        {"XYZ+10", Utc(2026, 3, 1, 5), 59},                                          // 28 February, 19:00 there
    };
    for (const auto& c : cases) {
        // Lives for one round of the loop and then brings back the fixture's UTC.
        TimeZone zone(c.tz);
        EXPECT_EQ(PlayerStatus::DayOfYear(c.when), c.day) << c.tz << " " << c.when;
    }
}

TEST_F(PlayerStatusTest, TheSystemClockGivesTodaysDayOfTheYear) {
    // A null clock means the system's own time.
    PlayerStatus::SetClock(nullptr);
    auto dayNow = [] {
        using namespace std::chrono;
        const sys_days today = floor<days>(system_clock::now());
        const year_month_day date{today};
        return static_cast<int>((today - sys_days{date.year() / January / 1}).count()) + 1;
    };
    // Midnight may pass during the test, so the day is taken before and after the win and either
    // one is accepted.
    const int before = dayNow();
    status().WinHappend(nullptr);
    const int after = dayNow();
    const int stored = store().GetInt("todayDate");
    EXPECT_TRUE(stored == before || stored == after) << stored << ", today is day " << before;
}

// Counters announce before they store, the other way round from the music setting: during the
// second event the store still holds 1, and 2 is there afterwards.
TEST_F(PlayerStatusTest, CounterEventsSeeTheOldStoredValue) {
    struct Probe : Object {
        // Starts at -1 so that an event that never arrived cannot be mistaken for a stored 0.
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
    // Adding 0 still raises the event with the unchanged total; adding -1 raises nothing and
    // changes nothing.
    EXPECT_EQ(log.lines, (Lines{"placed 3", "placed 3"}));
    EXPECT_EQ(SecurePrefs::GetString("placedItems", kTestPass), "3");
    EXPECT_FALSE(store().HasKey("placedItems")) << "the logical key is stored nowhere";
    // A tampered entry reads as "" and so counts as 0.
    store().SetString(SecurePrefs::GenerateMD5("placedItems"), "bm90IGEgdmFsaWQgZW50cnk=");
    status().AddPlacedItemsNumbers(2);
    // The count starts again from the unreadable entry's 0, so the total is 2 and not 3 + 2 = 5.
    EXPECT_EQ(log.lines.back(), "placed 2");
}

}  // namespace
}  // namespace lumeko::test
